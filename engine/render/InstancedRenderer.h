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
    glm::vec4 colour{1.0f};     // multiplies the material colour
    // The copy bounces up by bounce * |sin(speed * t + phase)| metres and leans sideways by
    // sway * sin(...) radians about its own origin (t: real seconds since the renderer started).
    float bounce = 0.0f;
    float sway = 0.0f;
    float speed = 0.0f;  // radians per second
    float phase = 0.0f;  // radians
  };

  std::shared_ptr<const Mesh> mesh;
  Material material;
  std::vector<Instance> instances;
  bool castsShadow = false;
};

}  // namespace engine
