#pragma once
#include <glm/glm.hpp>

namespace engine {

// How a surface takes the light. The colour multiplies the mesh's vertex colours.
struct Material {
  glm::vec4 colour{1.0f};   // linear RGB; alpha is ignored (everything is opaque)
  float roughness = 0.7f;   // [0, 1]: 0 a sharp bright highlight, 1 none
  float emissive = 0.0f;    // 0 or more: light of its own, times the colour (lamps, screens)
  float rim = 0.0f;         // [0, 1]: extra light on edges facing away from the camera (skin, satin)
};

}  // namespace engine
