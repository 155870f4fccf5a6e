/*
 * Turns a sound's place relative to the listener into left and right gains: direction gives the
 * pan, distance scales it, and the result is blended with unity gain.
 */
#include "engine/audio/SpatialGain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

DistanceRange sane(DistanceRange r) {
  constexpr float kSmallest = 0.01f;
  // The negated tests also catch NaN. The minimum is settled first because the maximum is raised
  // to it.
  if (!(r.minDistance >= kSmallest)) r.minDistance = kSmallest;
  if (!(r.maxDistance >= r.minDistance)) r.maxDistance = r.minDistance;
  return r;
}

}  // namespace

float distanceAttenuation(float distance, DistanceRange range) {
  range = sane(range);
  if (std::isnan(distance)) return 0.0f;
  if (distance <= range.minDistance) return 1.0f;
  if (distance > range.maxDistance) return 0.0f;
  return range.minDistance / distance;
}

StereoGain equalPowerPan(float pan) {
  if (std::isnan(pan)) pan = 0.0f;
  const float x = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.5f;
  // Pan maps to 0..pi/2, where the squared gains sum to 1; centre is pi/4, about 0.707 a side.
  const float angle = x * std::numbers::pi_v<float> * 0.5f;
  return {std::cos(angle), std::sin(angle)};
}

StereoGain spatialGain(const ListenerPose& listener, const glm::vec3& worldPosition, float spatialBlend,
                       DistanceRange range) {
  const float blend = std::isnan(spatialBlend) ? 0.0f : std::clamp(spatialBlend, 0.0f, 1.0f);
  if (blend <= 0.0f) return {1.0f, 1.0f};
  const glm::vec3 offset = worldPosition - listener.position;
  const float distance = glm::length(offset);
  // Below a millimetre the direction is noise; such a sound is inside the listener's head.
  const float pan = distance > 1e-3f ? glm::dot(offset / distance, listener.right) : 0.0f;
  const StereoGain panned = equalPowerPan(pan);
  const float attenuation = distanceAttenuation(distance, range);
  const float left = panned.left * attenuation;
  const float right = panned.right * attenuation;
  // At blend 0.5, a positioned gain of 0.2 gives 1 - 0.8 * 0.5 = 0.6.
  return {1.0f + (left - 1.0f) * blend, 1.0f + (right - 1.0f) * blend};
}

}  // namespace engine
