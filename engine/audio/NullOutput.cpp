/*
 * Turns elapsed real time into whole frames and pulls or skips them inside update, on the caller's
 * thread. open must succeed first; after close, update does nothing.
 */
#include "engine/audio/NullOutput.h"

#include <cmath>

namespace engine {

bool NullOutput::open(int sampleRate, int channels, Pull pull) {
  // Closing first means a refused open leaves the output closed, with the reason in error_.
  close();
  if (sampleRate < 8000 || sampleRate > 384000) {
    error_ = "sample rate " + std::to_string(sampleRate) + " is outside 8000 to 384000";
    return false;
  }
  if (channels != 1 && channels != 2) {
    error_ = std::to_string(channels) + " channels asked for; 1 or 2 are possible";
    return false;
  }
  if (!pull) {
    error_ = "no pull callback given";
    return false;
  }
  error_.clear();
  sampleRate_ = sampleRate;
  channels_ = channels;
  pull_ = std::move(pull);
  pendingFrames_ = 0.0;
  framesPulled_ = 0;
  lastSamples_ = 0;
  return true;
}

void NullOutput::close() {
  pull_ = nullptr;
  lastSamples_ = 0;
}

void NullOutput::update(float realSeconds) {
  lastSamples_ = 0;
  if (!pull_ || !(realSeconds > 0.0f)) return;
  pendingFrames_ += static_cast<double>(realSeconds) * sampleRate_;
  // At 44100 an update of 0.0125 s is worth about 551.25 frames: 551 are pulled and the fraction
  // waits, so roughly every fourth update pulls 552.
  const double whole = std::floor(pendingFrames_);
  pendingFrames_ -= whole;
  const int frames = static_cast<int>(whole);
  if (frames <= 0) return;
  framesPulled_ += static_cast<uint64_t>(frames);
  if (skip_ && !recording_) {
    skip_(frames);
    return;
  }
  const std::size_t samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
  // The buffer only grows; lastSamples_ marks how much of it is current.
  if (buffer_.size() < samples) buffer_.resize(samples);
  pull_(buffer_.data(), frames);
  lastSamples_ = samples;
  if (recording_) recorded_.insert(recorded_.end(), buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(samples));
}

void NullOutput::setSkip(std::function<void(int frames)> skip) { skip_ = std::move(skip); }

void NullOutput::setRecording(bool on) {
  // Turning recording on twice keeps what was already recorded.
  if (on && !recording_) recorded_.clear();
  recording_ = on;
}

}  // namespace engine
