#pragma once
#include <glm/glm.hpp>

namespace engine {

// Left and right channel gains, each in [0, 1].
struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

// Where the listener hears from: a world position in metres and its right axis (unit length;
// +X of the listener's object).
struct ListenerPose {
  glm::vec3 position{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
};

// Distance range of a positioned sound, in metres. Inputs are made sane where used:
// minDistance below 0.01 counts as 0.01, maxDistance below minDistance counts as minDistance.
struct DistanceRange {
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
};

// Gain of a sound distance metres away: 1 up to minDistance, then minDistance / distance
// (-6 dB per doubling), and 0 beyond maxDistance. NaN distances give 0.
float distanceAttenuation(float distance, DistanceRange range);

// Equal-power pan: pan -1 is hard left, 0 centre (each side -3 dB), +1 hard right; values
// outside [-1, 1] are clamped, NaN counts as 0.
StereoGain equalPowerPan(float pan);

// The gains of a sound at worldPosition heard from listener. spatialBlend 0 is a 2D sound
// (1 on both sides, position ignored), 1 fully positioned (pan from the listener's right axis,
// distance attenuation); values between mix the two, outside [0, 1] are clamped. A sound at
// the listener's own position is centred.
StereoGain spatialGain(const ListenerPose& listener, const glm::vec3& worldPosition, float spatialBlend,
                       DistanceRange range);

}  // namespace engine
