/*
 * Reports the first reason a clip cannot be played, and converts float samples to 16-bit ones.
 */
#include "engine/audio/SoundClip.h"

#include <cmath>

namespace engine {

std::string SoundClip::problem() const {
  if (sampleRate <= 0) return "sample rate " + std::to_string(sampleRate) + " is not positive";
  if (channels != 1 && channels != 2) return std::to_string(channels) + " channels; a clip has 1 or 2";
  const std::size_t n = sampleCount();
  if (n == 0) return "no samples";
  if (n % static_cast<std::size_t>(channels) != 0)
    return std::to_string(n) + " samples do not split into " + std::to_string(channels) + " channels";
  return {};
}

int16_t SoundClip::toPcm16(float v) {
  if (!(v == v)) return 0;
  const float clamped = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
  // lrint rounds to nearest where a cast would truncate: 0.6 scales to about 19660.2 and gives
  // 19660.
  return static_cast<int16_t>(std::lrint(clamped * kPcm16Scale));
}

}  // namespace engine
