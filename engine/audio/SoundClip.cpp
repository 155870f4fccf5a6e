#include "engine/audio/SoundClip.h"

namespace engine {

std::string SoundClip::problem() const {
  if (sampleRate <= 0) return "sample rate " + std::to_string(sampleRate) + " is not positive";
  if (channels != 1 && channels != 2) return std::to_string(channels) + " channels; a clip has 1 or 2";
  if (samples.empty()) return "no samples";
  if (samples.size() % static_cast<std::size_t>(channels) != 0)
    return std::to_string(samples.size()) + " samples do not split into " + std::to_string(channels) + " channels";
  return {};
}

}  // namespace engine
