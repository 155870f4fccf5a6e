#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// The scene-wide look: what the renderer clears to, the ambient light from above and below,
// distance fog and a darkening toward the frame's corners. The first shown one counts; a
// scene without one gets these defaults.
class RenderEnvironment : public Component {
  ENGINE_COMPONENT(RenderEnvironment)
 public:
  glm::vec3 background{0.02f, 0.02f, 0.03f};    // linear RGB
  glm::vec3 skyAmbient{0.20f, 0.21f, 0.25f};    // light on surfaces facing up
  glm::vec3 groundAmbient{0.06f, 0.05f, 0.05f}; // light on surfaces facing down
  glm::vec3 fogColour{0.02f, 0.02f, 0.03f};
  float fogDensity = 0.0f;  // per metre, 0 or more (0: no fog)
  float vignette = 0.35f;   // [0, 1]: how much the corners darken
  float exposure = 1.0f;    // more than 0: scales the light before the tone curve
};

}  // namespace engine
