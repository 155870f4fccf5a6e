#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundStream.h"

namespace engine {

// A sound held in memory, mono or interleaved stereo, as 32-bit float PCM in [-1, 1]
// (samples) or, for long sounds where half the memory matters more than the last bits, as
// 16-bit PCM (pcm16, read as value / kPcm16Scale), or, longer still, streamed as 16-bit PCM
// from a sample cache entry as it plays (stream; see SoundStream for its one voice at a time).
// A clip uses exactly one of the three; a stream wins over samples, and float samples over
// pcm16. Whoever makes a clip owns it (the game's sound bank,
// a test) and keeps it alive while any voice plays it; Mixer::releaseClip ends those voices
// early when it must go sooner.
struct SoundClip {
  // Full scale of a 16-bit sample: pcm16 values lie in [-kPcm16Scale, kPcm16Scale].
  static constexpr float kPcm16Scale = 32767.0f;

  std::string name;
  int sampleRate = 44100;  // frames per second, > 0; the mixer resamples to its output rate
  int channels = 1;        // 1 or 2
  std::vector<float> samples;
  std::vector<int16_t> pcm16;
  std::shared_ptr<SoundStream> stream;

  // True when the clip plays from stream.
  bool streamed() const { return stream != nullptr; }
  // True when the clip plays from pcm16.
  bool sixteenBit() const { return !stream && samples.empty() && !pcm16.empty(); }
  // Samples over all channels, in whichever form the clip holds them.
  std::size_t sampleCount() const {
    return stream ? stream->count() : sixteenBit() ? pcm16.size() : samples.size();
  }
  // Frames (samples per channel).
  std::size_t frames() const { return channels > 0 ? sampleCount() / static_cast<std::size_t>(channels) : 0; }
  float lengthSeconds() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }
  // Bytes of samples held, in all three forms.
  std::size_t bytesHeld() const {
    return samples.size() * sizeof(float) + pcm16.size() * sizeof(int16_t) + (stream ? stream->bytesHeld() : 0);
  }

  // Why this clip cannot be played ("sample rate 0 is not positive", "no samples", ...), or
  // an empty string when it can.
  std::string problem() const;

  // The nearest 16-bit sample to v, which is clamped to [-1, 1] first (NaN gives 0).
  static int16_t toPcm16(float v);
};

}  // namespace engine
