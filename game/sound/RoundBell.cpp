#include "game/sound/RoundBell.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

// The round bell: three strikes of a Risset bell, each partial at its ratio of the
// fundamental (two pairs detuned by a few hertz, so they beat), with its own level and its own
// share of the ring time, the high partials short.
engine::SoundClip makeRoundBell() {
  struct Partial {
    float ratio, offsetHz, amp, duration;
  };
  constexpr Partial kPartials[] = {{0.56f, 0.0f, 1.0f, 1.0f},     {0.56f, 1.0f, 0.67f, 0.9f},  {0.92f, 0.0f, 1.0f, 0.65f},
                                   {0.92f, 1.7f, 1.8f, 0.55f},    {1.19f, 0.0f, 2.67f, 0.325f}, {1.70f, 0.0f, 1.67f, 0.35f},
                                   {2.00f, 0.0f, 1.46f, 0.25f},   {2.74f, 0.0f, 1.33f, 0.2f},  {3.00f, 0.0f, 1.33f, 0.15f},
                                   {3.76f, 0.0f, 1.0f, 0.1f},     {4.07f, 0.0f, 1.33f, 0.075f}};
  constexpr float kFundamental = 1250.0f;  // Hz: a small ring bell
  constexpr float kRing = 1.6f;            // seconds the longest partial takes to die away
  constexpr int kStrikes = 3;
  constexpr float kGap = 0.3f;  // seconds between strikes
  constexpr float kTwoPi = 6.28318531f;
  engine::SoundClip c;
  c.name = "bell";
  c.sampleRate = 48000;
  c.channels = 1;
  const int n = static_cast<int>((kGap * (kStrikes - 1) + kRing) * static_cast<float>(c.sampleRate));
  // Each partial of each strike is a decaying sine, stepped sample by sample: a rotation of its
  // phasor and a product for its decay, instead of a sine and an exponential per sample.
  std::vector<double> sum(static_cast<std::size_t>(n), 0.0);
  const double fs = c.sampleRate;
  for (int strike = 0; strike < kStrikes; ++strike) {
    const int from = static_cast<int>(std::lround(kGap * strike * fs));
    for (const Partial& p : kPartials) {
      const double w = kTwoPi * (p.ratio * kFundamental + p.offsetHz) / fs;
      const double decay = std::exp(-6.9 / (p.duration * kRing * fs));
      const double cw = std::cos(w), sw = std::sin(w);
      double re = 1.0, im = 0.0, env = p.amp;  // the phasor at angle 0, the envelope
      for (int k = from; k < n; ++k) {
        sum[static_cast<std::size_t>(k)] += env * im;
        const double r = re * cw - im * sw;
        im = re * sw + im * cw;
        re = r;
        env *= decay;
      }
    }
  }
  c.samples.resize(static_cast<std::size_t>(n));
  float peak = 0.0f;
  for (std::size_t k = 0; k < sum.size(); ++k) {
    c.samples[k] = static_cast<float>(sum[k]);
    peak = std::max(peak, std::fabs(c.samples[k]));
  }
  // Peak at -1 dBFS, like every sound of the bank.
  const float gain = peak > 0.0f ? 0.891f / peak : 0.0f;
  for (float& v : c.samples) v *= gain;
  return c;
}

}  // namespace game
