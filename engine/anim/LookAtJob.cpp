/*
 * Finds the shortest turn from where the joint's forward axis points now to the target, limits and
 * scales it, then re-expresses it in the joint's own frame. The correction is set to identity
 * first, so each early return after validation leaves the joint unturned.
 */
#include "engine/anim/LookAtJob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DetMath.h"
#include "engine/core/MathUtil.h"

namespace engine {

bool LookAtJob::validate() const {
  return joint && correction && weight >= 0.0f && weight <= 1.0f && maxAngle > 0.0f &&
         std::fabs(glm::length(forward) - 1.0f) < 1e-3f;
}

bool LookAtJob::run() const {
  if (!validate()) return false;
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  *correction = identity;
  glm::vec3 to = target - joint->translation;
  float dist = glm::length(to);
  if (weight <= 0.0f || dist < 1e-6f) return true;
  const glm::vec3 want = to / dist;
  const glm::vec3 now = glm::normalize(joint->rotation * forward);
  float cosAngle = std::clamp(glm::dot(now, want), -1.0f, 1.0f);
  float angle = det::acos(cosAngle);
  if (angle < 1e-6f) return true;
  glm::vec3 axis = glm::cross(now, want);
  if (glm::dot(axis, axis) < 1e-12f) {
    // Looking straight away: turn about the joint's up, the natural way to turn a head round.
    axis = joint->rotation * glm::vec3(0, 1, 0);
    axis = axis - now * glm::dot(axis, now);
    if (glm::dot(axis, axis) < 1e-12f) axis = glm::cross(now, glm::vec3(1, 0, 0));
  }
  axis = glm::normalize(axis);
  // The limit is applied before the weight: an angle of 2.0 with maxAngle 1.0 and weight 0.5 turns
  // 0.5 radians, not 1.0.
  float turn = std::min(angle, maxAngle) * weight;
  glm::quat q = engine::angleAxis(turn, axis);
  *correction = glm::normalize(glm::inverse(joint->rotation) * q * joint->rotation);
  return true;
}

}  // namespace engine
