#pragma once
#include <span>

#include "engine/anim/BoneTransform.h"

namespace engine {

class AnimClip;

// Samples a clip's local pose at one time. Owns nothing: the caller provides the output.
struct SamplingJob {
  const AnimClip* clip = nullptr;
  float time = 0.0f;                  // clip time in seconds, [0, clip length] (clamped)
  std::span<BoneTransform> output;    // one per bone of the clip's skeleton, or more

  // True when clip is set, time is finite and output is large enough.
  [[nodiscard]] bool validate() const;
  // Writes every bone: its track's value, else its rest value. Returns false (writing nothing)
  // when validate() fails.
  [[nodiscard]] bool run() const;
};

}  // namespace engine
