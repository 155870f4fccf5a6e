#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh at its object's transform while the object is shown and the component enabled.
// A null mesh draws nothing.
class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  std::shared_ptr<const Mesh> mesh;
  Material material;
  bool castsShadow = true;
  // Lower draws first. Give large surfaces that much stands in front of (floors, walls) a
  // higher order, so the depth test skips the pixels they would have shaded in vain.
  int drawOrder = 0;
};

}  // namespace engine
