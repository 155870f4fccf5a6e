/*
 * Lays down the skeleton's rest pose and overwrites what the clip animates: rotations bone by
 * bone, and a translation for bone 0 only. Time is clamped to the clip rather than wrapped; the
 * loop flag is merely handed on to the tracks.
 */
#include "engine/anim/SamplingJob.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimClip.h"
#include "engine/anim/Skeleton.h"

namespace engine {

bool SamplingJob::validate() const {
  return clip && std::isfinite(time) && output.size() >= clip->skeleton().boneCount();
}

bool SamplingJob::run() const {
  if (!validate()) return false;
  const Skeleton& skel = clip->skeleton();
  const std::span<const BoneTransform> rest = skel.restPose();
  const float t = std::clamp(time, 0.0f, clip->length());
  const bool loop = clip->loop();
  const float len = clip->length();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    BoneTransform& out = output[i];
    out = rest[i];
    if (const KeyTrack<glm::vec4>* track = clip->rotationTrack(i)) {
      glm::vec4 q = track->sample(t, loop, len);
      float l2 = glm::dot(q, q);
      if (l2 > 1e-12f) q /= std::sqrt(l2);
      // Tracks hold x, y, z, w, while this glm::quat constructor takes w first.
      out.rotation = glm::quat(q.w, q.x, q.y, q.z);
    }
  }
  if (const KeyTrack<glm::vec3>* tr = clip->rootTranslation()) output[0].translation = tr->sample(t, loop, len);
  return true;
}

}  // namespace engine
