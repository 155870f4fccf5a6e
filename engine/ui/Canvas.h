#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

// The root of a UI: every UIElement on this object or below it (down to the next Canvas)
// belongs to this canvas. A canvas always covers the whole screen. Its layout is in reference
// pixels, scaled so the reference resolution fits the screen:
//   scaleFactor = min(screenW / refW, screenH / refH)
// so on a screen wider (or taller) than the reference the canvas gains room in that direction.
// With a leastSize, a small screen (a 640x360 or a portrait window) draws it larger instead:
//   scaleFactor = max(fit, min(kReadableScale, screenW / leastW, screenH / leastH))
// and it lays out in screen / scaleFactor, less than the reference but never below leastSize.
// A hidden or disabled canvas shows nothing and takes no pointer events. Creating a canvas
// installs the world's EventSystem when it has none, so a scene that builds a UI gets events.
class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  // Reference pixels, both above 0 (default 1280x720). Creation of a canvas with a reference
  // dimension of 0 or less throws std::invalid_argument naming the object; a later bad value
  // lays the canvas out at scale 1.
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  // The least room, in reference pixels each way, the layout needs (above 0 both ways to
  // count); the default {0, 0} keeps the plain fit.
  glm::vec2 leastSize{0.0f, 0.0f};
  // How large a small screen draws a canvas with a leastSize, at most: text of 14 reference
  // pixels then stays over 10 screen pixels high.
  static constexpr float kReadableScale = 0.75f;
  // Canvases draw in ascending sort order (ties: creation order); higher ones take pointer
  // events first.
  int sortOrder = 0;

  // Screen pixels per reference pixel on a screen of this many pixels.
  float scaleFactorFor(glm::vec2 screenPixels) const;
  // The scale of a layout that fits at fit and needs leastSize on this screen (the formula
  // above; fit itself when leastSize is not above 0 both ways).
  static float readableScale(float fit, glm::vec2 screenPixels, glm::vec2 leastSize);
  // The same for the world's current screen size (EventSystem::screenSize).
  float scaleFactor() const;

 protected:
  void onCreate() override;
};

}  // namespace engine
