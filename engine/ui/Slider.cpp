/*
 * Changes to the value or its bounds all end in apply, which constrains the number, returns if
 * nothing changed, and otherwise stores it before telling the listeners. Pointer input comes in
 * through followPointer and navigation through moveWithin, and both go on to setValue. Drawing
 * starts from normalizedValue, which fillRect turns into a rectangle whose moving edge carries the
 * handle.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Slider::Slider() {
  interactable = false;
  color = {0.8f, 0.8f, 0.8f, 1.0f};
}

float Slider::constrained(float v) const {
  // Rounding comes before the clamp, so it cannot push the result out of range: between 0.2 and
  // 0.8, 0.5 rounds to 1 and is clamped to 0.8.
  if (whole_) v = std::round(v);
  const float lo = std::min(min_, max_);
  const float hi = std::max(min_, max_);
  return std::clamp(v, lo, hi);
}

void Slider::apply(float v, bool notify) {
  if (std::isnan(v)) return;
  const float next = constrained(v);
  if (next == value_) return;
  value_ = next;
  if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { apply(v, true); }
void Slider::setValueWithoutNotify(float v) { apply(v, false); }

void Slider::setMinValue(float v) { setRange(v, max_); }
void Slider::setMaxValue(float v) { setRange(min_, v); }

void Slider::setRange(float minValue, float maxValue) {
  if (std::isnan(minValue) || std::isnan(maxValue)) return;
  min_ = minValue;
  max_ = maxValue;
  // Narrowing 0..1 to 0..0.5 with the value at 0.8 moves it to 0.5 and notifies.
  apply(value_, true);
}

void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  apply(value_, true);
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0.0f;
  // With swapped bounds both differences are negative: at 7 between 10 and 0, -3 / -10 gives 0.3.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
  if (std::isnan(t)) return;
  t = std::clamp(t, 0.0f, 1.0f);
  setValue(min_ + (max_ - min_) * t);
}

ScreenRect Slider::fillRect(const ScreenRect& r) const {
  const float f = normalizedValue();
  ScreenRect out = r;
  switch (direction) {
    case Direction::LeftToRight: out.max.x = r.min.x + r.size().x * f; break;
    // The start edge stays put: over x 100 to 300 at 0.25, max.x remains 300 and min.x becomes
    // 250.
    case Direction::RightToLeft: out.min.x = r.max.x - r.size().x * f; break;
    case Direction::TopToBottom: out.max.y = r.min.y + r.size().y * f; break;
    case Direction::BottomToTop: out.min.y = r.max.y - r.size().y * f; break;
  }
  return out;
}

void Slider::appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const {
  appendQuad(out, frame.rect, color, imageName);
  const ScreenRect fill = fillRect(frame.rect);
  if (fill.size().x > 0.0f && fill.size().y > 0.0f) appendQuad(out, fill, fillColor, fillImageName);
  if (!showHandle) {
    appendFocusRing(out, frame);
    return;
  }
  ScreenRect h = frame.rect;
  if (horizontal()) {
    const float x = reversed() ? fill.min.x : fill.max.x;
    const float half = 0.5f * handleSize * frame.units.x;
    h.min.x = x - half;
    h.max.x = x + half;
  } else {
    const float y = reversed() ? fill.min.y : fill.max.y;
    const float half = 0.5f * handleSize * frame.units.y;
    h.min.y = y - half;
    h.max.y = y + half;
  }
  appendQuad(out, h, handleColor * stateTint(), handleImageName);
  appendFocusRing(out, frame);
}

void Slider::followPointer(glm::vec2 p) {
  const ScreenRect r = screenRect();
  const glm::vec2 s = r.size();
  // A drag past either end gives a t outside 0..1, which setNormalizedValue clamps to the nearer
  // bound.
  float t = horizontal() ? (s.x > 0.0f ? (p.x - r.min.x) / s.x : 0.0f) : (s.y > 0.0f ? (p.y - r.min.y) / s.y : 0.0f);
  if (reversed()) t = 1.0f - t;
  setNormalizedValue(t);
}

bool Slider::moveWithin(glm::vec2 d) {
  // Only the slider's own axis adjusts it; across it, the focus moves on.
  const float along = horizontal() ? d.x : d.y;
  if (along == 0.0f) return false;
  const float step = whole_ ? 1.0f : std::fabs(max_ - min_) * 0.1f;
  // The step runs from minValue toward maxValue, whichever way round they are.
  const float sign = (along > 0.0f) != reversed() ? 1.0f : -1.0f;
  // With bounds 10 and 0, a move right on a LeftToRight slider has sign 1 and towardMax -1, so 7
  // becomes 6.
  const float towardMax = max_ >= min_ ? 1.0f : -1.0f;
  setValue(value_ + sign * towardMax * step);
  return true;
}

}  // namespace engine
