#pragma once

namespace engine {

// A second-order filter section (direct form I) for the sound bank's synthesis. Coefficients
// follow the usual audio-cookbook designs; frequencies are in Hz and must lie in (0, rate/2),
// q > 0 (values outside are clamped so that a recipe can never make the filter unstable).
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };

  Biquad() = default;
  Biquad(Kind kind, float sampleRate, float frequency, float q) { set(kind, sampleRate, frequency, q); }

  // Redesigns the section, keeping its state, so a sweep can move the frequency every sample.
  void set(Kind kind, float sampleRate, float frequency, float q);
  float process(float x);
  void reset();

 private:
  float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
  float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

}  // namespace engine
