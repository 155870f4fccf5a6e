#pragma once
#include <glm/glm.hpp>

namespace engine {

// One copy of a mesh as the renderer's shaders take it (an instance attribute block).
struct RenderInstance {
  glm::mat4 model{1.0f};       // object to world
  glm::vec4 colour{1.0f};      // linear RGB multiplying the vertex colour
  // What vertices whose colour alpha is 0 take instead of colour (alpha 1 takes colour; in
  // between mixes): two-tone copies such as a spectator's shirt and face in one draw.
  glm::vec4 colour2{1.0f};
  // Capsule meshes: radius of the lower half, of the upper half, and the length between the
  // two half-spheres' centres (metres). Other meshes: 1, 1, 0.
  glm::vec4 shape{1.0f, 1.0f, 0.0f, 0.0f};
  // roughness, emissive, rim, and how it is lit: 0 fully, 1 per vertex only (Material::vertexLit),
  // 2 fully but without shadows falling on it
  glm::vec4 material{0.7f, 0.0f, 0.0f, 0.0f};
  glm::vec4 motion{0.0f};      // bounce (m), sway (rad), speed (rad/s), phase (rad)
};

}  // namespace engine
