#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/BoneTransform.h"

namespace engine {

// Turns one joint so its forward axis points at a target, by at most maxAngle, scaled by
// weight. Owns nothing: it reads the joint's model-space transform and writes a correction to
// multiply onto the joint's local rotation (local = local * correction).
struct LookAtJob {
  const BoneTransform* joint = nullptr;  // model space
  glm::vec3 forward{0.0f, 0.0f, 1.0f};   // unit axis in the joint's own frame
  glm::vec3 target{0.0f};                // model space
  float weight = 1.0f;                   // [0, 1]; 0 leaves the joint as it is
  float maxAngle = 3.14159265f;          // radians, > 0

  glm::quat* correction = nullptr;  // out

  [[nodiscard]] bool validate() const;
  // A target on the joint leaves it as it is. Returns false, writing nothing, when validate()
  // fails.
  [[nodiscard]] bool run() const;
};

}  // namespace engine
