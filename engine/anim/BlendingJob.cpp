/*
 * Mixes local poses into one by summing weighted bones, topping up from the rest pose when the
 * weights are small, then normalising. The sums build up in output itself, so it must not overlap
 * the rest pose or a later layer.
 */
#include "engine/anim/BlendingJob.h"

#include <cmath>

namespace engine {

bool BlendingJob::validate() const {
  if (output.size() < rest.size() || !(threshold > 0.0f)) return false;
  for (const Layer& l : layers)
    if (!(l.weight >= 0.0f) || !std::isfinite(l.weight) || (l.weight > 0.0f && l.transform.size() < rest.size()))
      return false;
  return true;
}

bool BlendingJob::run() const {
  if (!validate()) return false;
  const std::size_t n = rest.size();
  float total = 0.0f;
  bool first = true;
  for (const Layer& l : layers) {
    if (l.weight <= 0.0f) continue;
    total += l.weight;
    for (std::size_t i = 0; i < n; ++i) {
      const BoneTransform& in = l.transform[i];
      BoneTransform& out = output[i];
      if (first) {
        out.translation = in.translation * l.weight;
        out.rotation = in.rotation * l.weight;
        continue;
      }
      out.translation += in.translation * l.weight;
      // q and -q are the same rotation; adding the one on the sum's side keeps them from
      // cancelling.
      float s = glm::dot(out.rotation, in.rotation) < 0.0f ? -l.weight : l.weight;
      out.rotation = out.rotation + in.rotation * s;
    }
    first = false;
  }
  // Too little weight to trust: fill up with the rest pose, as the missing share.
  if (total < threshold) {
    // With threshold 0.05 and total 0.02 the rest pose gets 0.03, so it makes up 60% of the
    // result.
    float rw = threshold - total;
    for (std::size_t i = 0; i < n; ++i) {
      BoneTransform& out = output[i];
      if (first) {
        out.translation = rest[i].translation * rw;
        out.rotation = rest[i].rotation * rw;
        continue;
      }
      out.translation += rest[i].translation * rw;
      float s = glm::dot(out.rotation, rest[i].rotation) < 0.0f ? -rw : rw;
      out.rotation = out.rotation + rest[i].rotation * s;
    }
    total = threshold;
  }
  const float inv = 1.0f / total;
  for (std::size_t i = 0; i < n; ++i) {
    output[i].translation *= inv;
    float len = glm::length(output[i].rotation);
    // Divided by its own length, since differing unit quaternions sum to less than the total
    // weight; a near-zero sum becomes the identity.
    output[i].rotation = len > 1e-12f ? output[i].rotation / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  return true;
}

}  // namespace engine
