#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int sampleRate, float ceilingDb, float lookaheadSeconds, float releaseSeconds) {
  const float rate = static_cast<float>(std::max(sampleRate, 1));
  ceiling_ = std::pow(10.0f, std::min(ceilingDb, 0.0f) / 20.0f);
  lookahead_ = std::max(0, static_cast<int>(std::lround(std::max(lookaheadSeconds, 0.0f) * rate)));
  const float releaseFrames = std::max(releaseSeconds, 1e-4f) * rate;
  releaseStep_ = 1.0f - std::exp(-1.0f / releaseFrames);
  const std::size_t slots = static_cast<std::size_t>(lookahead_) + 1;
  delayed_.assign(slots * 2, 0.0f);
  spare_.assign(slots * 2, 0.0f);
  wanted_.assign(slots, 1.0f);
}

void Limiter::reset() {
  std::fill(delayed_.begin(), delayed_.end(), 0.0f);
  std::fill(wanted_.begin(), wanted_.end(), 1.0f);
  gain_ = 1.0f;
  settled_ = true;
  write_ = 0;
}

void Limiter::release(float ask) {
  const float released = gain_ + (1.0f - gain_) * releaseStep_;
  settled_ = released == gain_;
  gain_ = released;
  if (ask < gain_) {
    gain_ = ask;
    settled_ = false;
  }
}

bool Limiter::processSilence(float* io, int frames) {
  if (frames <= 0) return false;
  // Sound still waiting in the delay (or a ramp asked of it) must come out as process makes it.
  const bool delayClear = std::all_of(delayed_.begin(), delayed_.end(), [](float x) { return x == 0.0f; }) &&
                          std::all_of(wanted_.begin(), wanted_.end(), [](float g) { return g == 1.0f; });
  if (!delayClear) {
    process(io, frames);
    return true;
  }
  // Zeros in, zeros out, whatever the gain; only the release and the ring position move, by
  // the very steps process takes, until the release settles.
  for (int i = 0; i < frames && !settled_; ++i) release(1.0f);
  const int slots = lookahead_ + 1;
  write_ = static_cast<int>((static_cast<long long>(write_) + frames) % slots);
  return false;
}

bool Limiter::passThrough(float* io, int frames) {
  const int slots = lookahead_ + 1;
  if (frames < slots || !settled_) return false;
  if (!std::all_of(wanted_.begin(), wanted_.end(), [](float g) { return g == 1.0f; })) return false;
  // NaN and infinities fail the test too, so they take the full path that zeroes them.
  const std::size_t count = 2 * static_cast<std::size_t>(frames);
  bool underCeiling = true;
  for (std::size_t i = 0; i < count; ++i) underCeiling &= std::fabs(io[i]) <= ceiling_;
  if (!underCeiling) return false;

  // Nothing asks for less gain and the release has settled: each frame comes out as the one
  // that entered slots frames before, at the present gain, and the last slots frames stay.
  const std::size_t delay = 2 * static_cast<std::size_t>(slots);
  std::copy(io + count - delay, io + count, spare_.begin());
  std::copy_backward(io, io + count - delay, io + count);
  const std::size_t oldest = 2 * static_cast<std::size_t>(write_);
  std::copy(delayed_.begin() + static_cast<std::ptrdiff_t>(oldest), delayed_.end(), io);
  std::copy(delayed_.begin(), delayed_.begin() + static_cast<std::ptrdiff_t>(oldest), io + (delay - oldest));
  delayed_.swap(spare_);
  write_ = 0;
  if (gain_ != 1.0f)
    for (std::size_t i = 0; i < count; ++i) io[i] *= gain_;
  return true;
}

void Limiter::process(float* io, int frames) {
  if (passThrough(io, frames)) return;
  const int slots = lookahead_ + 1;
  for (int i = 0; i < frames; ++i) {
    float l = io[2 * i];
    float r = io[2 * i + 1];
    if (!std::isfinite(l)) l = 0.0f;
    if (!std::isfinite(r)) r = 0.0f;

    // The new frame enters the slot the oldest one leaves from; read that one first.
    const int slot = write_;
    const float outL = delayed_[2 * slot];
    const float outR = delayed_[2 * slot + 1];
    const float ask = wanted_[slot];
    delayed_[2 * slot] = l;
    delayed_[2 * slot + 1] = r;
    wanted_[slot] = 1.0f;
    if (++write_ == slots) write_ = 0;

    const float peak = std::max(std::fabs(l), std::fabs(r));
    if (peak > ceiling_) {
      // Ramp down linearly over the frames still waiting ahead of this peak, reaching the
      // needed gain exactly when the peak leaves, so there is no step in the gain.
      const float need = ceiling_ / peak;
      for (int k = 0, s = slot; k <= lookahead_; ++k, s = s > 0 ? s - 1 : slots - 1) {  // k frames older
        const float reach = lookahead_ > 0 ? static_cast<float>(k) / static_cast<float>(lookahead_ + 1) : 0.0f;
        const float g = need + (1.0f - need) * reach;
        if (g < wanted_[s]) wanted_[s] = g;
      }
    }

    // Once settled the release is a no-op until a peak asks for less; testing for that keeps
    // the common case off the release's chain of dependent float operations.
    if (!settled_ || ask < gain_) release(ask);
    io[2 * i] = outL * gain_;
    io[2 * i + 1] = outR * gain_;
  }
}

}  // namespace engine
