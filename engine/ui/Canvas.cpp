/*
 * Works out how many screen pixels one canvas unit covers: the tighter fit of the reference
 * resolution, raised where that would be too small to read.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

float Canvas::scaleFactorFor(glm::vec2 screen) const {
  // Written as a negation so that NaN is caught too.
  if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
  return readableScale(std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y), screen, leastSize);
}

float Canvas::readableScale(float fit, glm::vec2 screen, glm::vec2 least) {
  if (!(least.x > 0.0f) || !(least.y > 0.0f)) return fit;
  // With a fit of 0.5 and a screen 0.8 times the least size, the result is 0.8, unless
  // kReadableScale is lower; it never drops below fit.
  return std::max(fit, std::min({kReadableScale, screen.x / least.x, screen.y / least.y}));
}

float Canvas::scaleFactor() const { return scaleFactorFor(EventSystem::screenSizeOf(world())); }

void Canvas::onCreate() {
  if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f))
    throw std::invalid_argument("Canvas on \"" + gameObject().name() + "\": referenceResolution " +
                                std::to_string(referenceResolution.x) + " x " + std::to_string(referenceResolution.y) +
                                " must be above 0 in both directions (default 1280 x 720)");
  EventSystem::install(world());
}

}  // namespace engine
