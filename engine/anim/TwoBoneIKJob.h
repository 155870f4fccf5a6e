#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/BoneTransform.h"

namespace engine {

// Bends a three-joint chain (start-middle-end, e.g. shoulder-elbow-wrist) so its end reaches a
// target, in the plane that holds the target and the pole direction. Owns nothing: it reads the
// joints' model-space transforms and writes two corrections, to be multiplied onto the start
// and middle joints' local rotations (local = local * correction).
struct TwoBoneIKJob {
  const BoneTransform* start = nullptr;   // model space
  const BoneTransform* middle = nullptr;  // model space
  const BoneTransform* end = nullptr;     // model space
  glm::vec3 target{0.0f};                 // model space
  glm::vec3 pole{0.0f, -1.0f, 0.0f};      // model-space direction the middle joint bends toward
  float weight = 1.0f;                    // [0, 1]; 0 leaves the chain as it is

  glm::quat* startCorrection = nullptr;   // out
  glm::quat* middleCorrection = nullptr;  // out
  bool* reached = nullptr;                // out, optional: the target was within reach

  // True when every joint and output is set, the weight is within [0, 1] and the bones have
  // length.
  [[nodiscard]] bool validate() const;
  // An unreachable target stretches the chain straight toward it. A target on the start joint
  // leaves the chain as it is. Returns false, writing nothing, when validate() fails.
  [[nodiscard]] bool run() const;
};

}  // namespace engine
