#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

// The root of a UI: every UIElement on this object or below it (down to the next Canvas)
// belongs to this canvas. A canvas always covers the whole screen. Its layout is in reference
// pixels, scaled so the reference resolution fits the screen:
//   scaleFactor = min(screenW / refW, screenH / refH)
// so on a screen wider (or taller) than the reference the canvas gains room in that direction.
// A hidden or disabled canvas shows nothing and takes no pointer events. Creating a canvas
// installs the world's EventSystem when it has none, so a scene that builds a UI gets events.
class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  // Reference pixels, both above 0 (default 1280x720). Creation of a canvas with a reference
  // dimension of 0 or less throws std::invalid_argument naming the object; a later bad value
  // lays the canvas out at scale 1.
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  // Canvases draw in ascending sort order (ties: creation order); higher ones take pointer
  // events first.
  int sortOrder = 0;

  // Screen pixels per reference pixel on a screen of this many pixels.
  float scaleFactorFor(glm::vec2 screenPixels) const;
  // The same for the world's current screen size (EventSystem::screenSize).
  float scaleFactor() const;

 protected:
  void onCreate() override;
};

}  // namespace engine
