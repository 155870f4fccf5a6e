#pragma once
#include <span>

#include "engine/anim/BoneTransform.h"

namespace engine {

// Turns a local pose into model space along the hierarchy. Owns nothing.
struct LocalToModelJob {
  std::span<const int> parents;           // per bone, parents first; -1 for a root
  std::span<const BoneTransform> input;   // local pose, parents.size() entries or more
  std::span<BoneTransform> output;        // model pose, parents.size() entries or more
  BoneTransform root;                     // the frame the roots sit in (identity: model space)

  // True when the spans are large enough and every parent comes before its child.
  [[nodiscard]] bool validate() const;
  // Returns false, writing nothing, when validate() fails.
  [[nodiscard]] bool run() const;
};

}  // namespace engine
