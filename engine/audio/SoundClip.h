#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as 32-bit float PCM in [-1, 1], mono or interleaved stereo.
// Whoever makes a clip owns it (the game's sound bank, a test) and keeps it alive while any
// voice plays it; Mixer::releaseClip ends those voices early when it must go sooner.
struct SoundClip {
  std::string name;
  int sampleRate = 44100;  // frames per second, > 0; the mixer resamples to its output rate
  int channels = 1;        // 1 or 2
  std::vector<float> samples;

  // Frames (samples per channel).
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  float lengthSeconds() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }

  // Why this clip cannot be played ("sample rate 0 is not positive", "no samples", ...), or
  // an empty string when it can.
  std::string problem() const;
};

}  // namespace engine
