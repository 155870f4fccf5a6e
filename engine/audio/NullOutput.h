#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

// The headless output: each world frame it pulls as many frames as that frame's real time
// covers at its rate (carrying fractions of a frame over), so voices advance and end exactly
// as on a device, and discards them after keeping them for inspection. Opening never fails
// for a sample rate in [8000, 384000] and 1 or 2 channels.
class NullOutput : public AudioOutput {
 public:
  bool open(int sampleRate, int channels, Pull pull) override;
  void close() override;
  bool isOpen() const override { return static_cast<bool>(pull_); }
  std::string_view name() const override { return "null"; }
  std::string lastError() const override { return error_; }
  int sampleRate() const override { return isOpen() ? sampleRate_ : 0; }
  int channels() const { return channels_; }

  // Pulls realSeconds of sound (negative or NaN counts as 0) in a single pull.
  void update(float realSeconds) override;

  // The interleaved samples pulled by the last update; empty when it pulled nothing.
  std::span<const float> lastPulled() const { return {buffer_.data(), lastSamples_}; }
  // Frames pulled since open.
  uint64_t framesPulled() const { return framesPulled_; }

  // While on, every pulled sample is also appended to recorded() (off by default; turning it
  // on starts an empty recording).
  void setRecording(bool on);
  const std::vector<float>& recorded() const { return recorded_; }

  // For a run nobody listens to: while set (and not recording), update hands the frames it
  // would pull to skip instead, which moves the sound on by that many frames without making
  // it, so lastPulled() stays empty; framesPulled() counts them all the same. An empty
  // function (the default) pulls again. Opening keeps it; a reopened pull must come with a
  // matching skip.
  void setSkip(std::function<void(int frames)> skip);
  bool skipping() const { return static_cast<bool>(skip_); }

 private:
  Pull pull_;
  std::function<void(int frames)> skip_;
  std::string error_;
  int sampleRate_ = 0;
  int channels_ = 0;
  double pendingFrames_ = 0.0;
  uint64_t framesPulled_ = 0;
  std::vector<float> buffer_;
  std::size_t lastSamples_ = 0;
  bool recording_ = false;
  std::vector<float> recorded_;
};

}  // namespace engine
