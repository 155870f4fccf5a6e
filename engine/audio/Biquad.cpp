/*
 * Designs one second-order section and runs samples through it, keeping the last two inputs and
 * outputs. Redesigning leaves that history alone; only reset clears it.
 */
#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Biquad::set(Kind kind, float sampleRate, float frequency, float q) {
  const float nyquist = sampleRate * 0.5f;
  // At a rate of 48000 this holds the frequency within 1 to 23520 Hz, short of Nyquist, where
  // alpha would fall to zero.
  const float f = std::clamp(frequency, 1.0f, nyquist * 0.98f);
  const float qq = std::max(q, 0.05f);
  const float w = 2.0f * std::numbers::pi_v<float> * f / sampleRate;
  const float cw = std::cos(w);
  const float alpha = std::sin(w) / (2.0f * qq);
  const float a0 = 1.0f + alpha;
  float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
  switch (kind) {
    case Kind::LowPass:
      b0 = (1.0f - cw) * 0.5f;
      b1 = 1.0f - cw;
      b2 = b0;
      break;
    case Kind::HighPass:
      b0 = (1.0f + cw) * 0.5f;
      b1 = -(1.0f + cw);
      b2 = b0;
      break;
    case Kind::BandPass:  // 0 dB peak gain
      b0 = alpha;
      b1 = 0.0f;
      b2 = -alpha;
      break;
  }
  // The recursion in process assumes a leading coefficient of 1, hence the division by a0.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0f * cw / a0;
  a2_ = (1.0f - alpha) / a0;
}

float Biquad::process(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void Biquad::reset() { x1_ = x2_ = y1_ = y2_ = 0.0f; }

}  // namespace engine
