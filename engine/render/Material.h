#pragma once
#include <glm/glm.hpp>

namespace engine {

// How a surface takes the light. The colour multiplies the mesh's vertex colours.
struct Material {
  glm::vec4 colour{1.0f};   // linear RGB; alpha is ignored (everything is opaque)
  float roughness = 0.7f;   // [0, 1]: 0 a sharp bright highlight, 1 none
  float emissive = 0.0f;    // 0 or more: light of its own, times the colour (lamps, screens)
  float rim = 0.0f;         // [0, 1]: extra light on edges facing away from the camera (skin, satin)
  // All its light worked out per vertex, sun included: no shadows fall on it and it has no
  // highlight or rim, at a fraction of the cost per pixel. For distant or large dull surfaces
  // (stands, a crowd, a hall's floor); such meshes want vertices every metre or so.
  bool vertexLit = false;
};

}  // namespace engine
