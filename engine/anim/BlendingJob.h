#pragma once
#include <span>

#include "engine/anim/BoneTransform.h"

namespace engine {

// Blends local poses by weight. Owns nothing: layers, rest pose and output are the caller's.
struct BlendingJob {
  struct Layer {
    std::span<const BoneTransform> transform;  // one per bone
    float weight = 0.0f;                       // >= 0; layers of weight 0 are skipped
  };
  std::span<const Layer> layers;
  std::span<const BoneTransform> rest;  // used when the weights add up to nothing
  std::span<BoneTransform> output;      // rest.size() entries or more
  float threshold = 0.05f;              // total weight below which the rest pose fades in

  // True when every layer and the output hold at least rest.size() bones and the weights are
  // finite and not negative.
  [[nodiscard]] bool validate() const;
  // Weighted mean of translations, normalised weighted sum of rotations (along the shorter arc
  // to the first layer). Returns false, writing nothing, when validate() fails.
  [[nodiscard]] bool run() const;
};

}  // namespace engine
