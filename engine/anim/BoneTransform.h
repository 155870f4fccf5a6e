#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// One bone's rotation and translation, relative to its parent (a local pose) or to the model
// (a model pose). Bones carry no scale.
struct BoneTransform {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 translation{0.0f};
};

}  // namespace engine
