/*
 * Resolves the whole hierarchy in one forward pass: each bone composes its local transform with
 * its parent's finished entry in output, which is ready because validate admits only parents with
 * a smaller index.
 */
#include "engine/anim/LocalToModelJob.h"

namespace engine {

bool LocalToModelJob::validate() const {
  if (input.size() < parents.size() || output.size() < parents.size()) return false;
  for (std::size_t i = 0; i < parents.size(); ++i)
    if (parents[i] >= static_cast<int>(i) || parents[i] < -1) return false;
  return true;
}

bool LocalToModelJob::run() const {
  if (!validate()) return false;
  for (std::size_t i = 0; i < parents.size(); ++i) {
    const BoneTransform& parent = parents[i] < 0 ? root : output[static_cast<std::size_t>(parents[i])];
    const BoneTransform& local = input[i];
    output[i].translation = parent.translation + parent.rotation * local.translation;
    // Normalizing every step keeps rounding from building up down a long chain.
    output[i].rotation = glm::normalize(parent.rotation * local.rotation);
  }
  return true;
}

}  // namespace engine
