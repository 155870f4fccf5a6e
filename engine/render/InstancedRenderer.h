#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws one mesh many times in one call (a crowd, rows of seats), each copy with its own
// transform, colour and a little motion the GPU plays, so a few hundred animated copies cost no
// per-frame work on the CPU.
class InstancedRenderer : public Component {
  ENGINE_COMPONENT(InstancedRenderer)
 public:
  struct Instance {
    glm::mat4 transform{1.0f};  // relative to the object
    glm::vec4 colour{1.0f};        // multiplies the material colour
    glm::vec4 secondColour{1.0f};  // the same, for vertices whose colour alpha is 0 (Vertex::colour)
    // The copy bounces up by bounce * |sin(speed * t + phase)| metres and leans sideways by
    // sway * sin(...) radians about its own origin (t: real seconds since the renderer started).
    float bounce = 0.0f;
    float sway = 0.0f;
    float speed = 0.0f;  // radians per second
    float phase = 0.0f;  // radians
  };

  std::shared_ptr<const Mesh> mesh;
  // Drawn in place of mesh at low render quality (fewer vertices for the same shape, read in
  // the same frame of reference); null: mesh.
  std::shared_ptr<const Mesh> lowMesh;
  Material material;
  std::vector<Instance> instances;
  bool castsShadow = false;
  // Lower draws first. Give large surfaces that much stands in front of (floors, walls) a
  // higher order, so the depth test skips the pixels they would have shaded in vain.
  int drawOrder = 0;
};

}  // namespace engine
