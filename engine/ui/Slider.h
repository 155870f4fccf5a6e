#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A bar that shows a value between a minimum and a maximum: a track (color, imageName), a fill
// from the start edge to the value (fillColor) and, when showHandle, a handle at the fill's end
// tinted by the slider's state. The value always lies in the range: setting it, or the bounds,
// clamps it. When minValue > maxValue the value is kept between the two all the same and the
// fill grows from the start edge as the value moves from minValue toward maxValue.
//
// Sliders only show by default (interactable false). An interactable slider follows a pointer
// pressed on it and, while it has the focus, steps with the navigation keys along its
// direction (1 with wholeNumbers, else a tenth of the range); the other two directions move
// the focus on.
class Slider : public Selectable {
  ENGINE_COMPONENT(Slider)
 public:
  enum class Direction { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

  Slider();

  Direction direction = Direction::LeftToRight;
  glm::vec4 fillColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 handleColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::string imageName;        // the track's; empty: plain
  std::string fillImageName;    // empty: plain
  std::string handleImageName = "circle";
  bool showHandle = false;
  float handleSize = 20.0f;     // reference pixels along the direction; across, the full height

  // Called with the new value each time the value changes (not when a set leaves it as it was).
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Each setter keeps the value in range (see above); NaN is ignored and changes nothing.
  // With wholeNumbers the value is the nearest whole number (halves away from zero), then
  // clamped, so it is a bound when no whole number lies in the range.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  void setMinValue(float v);
  void setMaxValue(float v);
  void setRange(float minValue, float maxValue);
  void setWholeNumbers(bool on);

  // (value - minValue) / (maxValue - minValue), in [0, 1]; 0 when the bounds are equal.
  float normalizedValue() const;
  // Sets the value at fraction t (clamped to [0, 1]) of the way from minValue to maxValue.
  void setNormalizedValue(float t);

  // The part of rect the fill covers.
  ScreenRect fillRect(const ScreenRect& rect) const;

  void appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const override;

 protected:
  void pointerDown(const PointerEventData& e) override { followPointer(e.position); }
  void drag(const PointerEventData& e) override { followPointer(e.position); }
  bool moveWithin(glm::vec2 direction) override;

 private:
  float constrained(float v) const;
  void apply(float v, bool notify);
  void followPointer(glm::vec2 pixels);
  bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::BottomToTop; }

  float value_ = 0.0f;
  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
};

}  // namespace engine
