/*
 * Builds sound effects sample by sample from sines, filtered noise and envelopes. Each recipe
 * sizes a buffer, runs one loop in which phases and filter states carry over from sample to
 * sample, and hands the raw result to finish, which sets the level and the edges. The level
 * constants inside a recipe therefore set the balance between its layers rather than the final
 * loudness. One noise source serves a whole call, so adding, dropping or reordering draws changes
 * the sound a seed gives.
 */
#include "game/sound/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/Biquad.h"
#include "engine/audio/NoiseSource.h"

namespace game::recipes {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

std::size_t frameCount(int sampleRate, float seconds) {
  // At least one sample, so a zero or negative length still gives whoosh and grunt a size they can
  // divide by.
  return static_cast<std::size_t>(std::max(1.0f, std::round(seconds * static_cast<float>(sampleRate))));
}

// Scales to the wanted peak and shapes both ends: a 0.3 ms rise keeps an instant attack
// without a step from silence, and a 5 ms fade ends every tail on zero.
void finish(std::vector<float>& s, int sampleRate, float peak) {
  float top = 0.0f;
  for (float v : s) top = std::max(top, std::abs(v));
  // A silent buffer gets gain 0 instead of a division by zero.
  const float g = top > 0.0f ? peak / top : 0.0f;
  // The + 1 keeps the divisor above zero at low rates; at 48000 Hz the rise is 14 + 1 = 15
  // samples.
  const std::size_t rise = std::min(s.size(), static_cast<std::size_t>(0.0003f * sampleRate) + 1);
  const std::size_t fade = std::min(s.size(), static_cast<std::size_t>(0.005f * sampleRate) + 1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float w = g;
    if (i < rise) w *= static_cast<float>(i) / static_cast<float>(rise);
    // Counts down to 0 on the last sample, which makes it exactly zero. In a very short buffer
    // both ramps apply to the same samples and multiply.
    const std::size_t fromEnd = s.size() - 1 - i;
    if (fromEnd < fade) w *= static_cast<float>(fromEnd) / static_cast<float>(fade);
    s[i] *= w;
  }
}

// Dividing by tanh(drive) keeps an input of 1 at 1 while quieter input is lifted: with drive 2,
// 0.5 becomes about 0.79.
float softClip(float x, float drive) {
  if (drive <= 1.0f) return x;
  return std::tanh(x * drive) / std::tanh(drive);
}

}  // namespace

std::vector<float> impact(int sampleRate, uint64_t seed, const ImpactShape& shape) {
  const float fs = static_cast<float>(sampleRate);
  std::vector<float> out(frameCount(sampleRate, shape.seconds));
  engine::NoiseSource noise(seed);
  engine::Biquad slap(engine::Biquad::Kind::BandPass, fs, shape.slapHz, 0.9f);
  engine::Biquad body(engine::Biquad::Kind::LowPass, fs, 2500.0f, 0.7f);
  // Thud modes of a gloved blow on a torso: frequencies (Hz) and decay constants (s).
  const float modeHz[4] = {150.0f, 240.0f, 410.0f, 680.0f};
  // Higher modes die sooner, so the thud darkens as it fades; the first is down to 37% after 30
  // ms.
  const float modeTau[4] = {0.030f, 0.020f, 0.012f, 0.008f};
  const float modeAmp[4] = {0.55f, 0.35f, 0.22f, 0.12f};
  constexpr float kHold = 0.025f;
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / fs;
    // The boom's pitch falls from its contact pitch to its settled one in about 5 ms.
    const float f = shape.boomEndHz + (shape.boomStartHz - shape.boomEndHz) * std::exp(-t / 0.0018f);
    // The phase is summed step by step because the pitch moves; sin(2 pi f t) with a changing f
    // would sweep wrongly. After 5 ms about 6% of the pitch gap is left.
    phase += kTwoPi * f / fs;
    // The decay starts from exponent 0 at the end of the hold, so the envelope has no step there.
    const float boomEnv = t < kHold ? 1.0f : std::exp(-(t - kHold) / shape.boomSeconds);
    float y = shape.boomLevel * boomEnv * std::sin(phase);
    for (int m = 0; m < 4; ++m)
      y += modeAmp[m] * std::exp(-t / modeTau[m]) * std::sin(kTwoPi * modeHz[m] * shape.modeScale * t);
    y += 1.4f * std::exp(-t / shape.slapSeconds) * slap.process(noise.white());
    // Saturation comes after the low-pass, so the harmonics it adds stay in. It also comes before
    // normalising, so raising a layer's level drives it harder.
    out[i] = softClip(body.process(y), shape.drive);
  }
  finish(out, sampleRate, shape.peak);
  return out;
}

std::vector<float> whoosh(int sampleRate, uint64_t seed, const WhooshShape& shape) {
  const float fs = static_cast<float>(sampleRate);
  std::vector<float> out(frameCount(sampleRate, shape.seconds));
  engine::NoiseSource noise(seed);
  // Left unset here because the loop tunes it before each use.
  engine::Biquad band;
  engine::Biquad air(engine::Biquad::Kind::LowPass, fs, 650.0f, 0.7f);
  engine::Biquad gust(engine::Biquad::Kind::LowPass, fs, 14.0f, 0.7f);
  const float n = static_cast<float>(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float u = static_cast<float>(i) / n;
    // Exponential rise to the swing's peak and fall after it: approach, then departure.
    const float d = u < shape.peakAt ? (shape.peakAt - u) / shape.peakAt : (u - shape.peakAt) / (1.0f - shape.peakAt);
    // 1 at the peak, 0.37 halfway to either end and 0.02 at the ends. A peakAt of 0 or 1 is fine:
    // u stays below 1, so the branch that would divide by zero is not taken.
    const float env = std::exp(-4.0f * d * d);
    band.set(engine::Biquad::Kind::BandPass, fs, shape.lowHz + (shape.peakHz - shape.lowHz) * env, shape.q);
    // One draw feeds both filters, so the bright band and the low body move as one sound; the
    // gusting takes a draw of its own.
    const float w = noise.white();
    const float g = 1.0f + 2.5f * gust.process(noise.white());
    out[i] = env * g * (band.process(w) + 0.5f * air.process(w));
  }
  finish(out, sampleRate, shape.peak);
  return out;
}

std::vector<float> rustle(int sampleRate, uint64_t seed) {
  const float fs = static_cast<float>(sampleRate);
  std::vector<float> out(frameCount(sampleRate, 0.85f));
  engine::NoiseSource noise(seed);
  engine::Biquad grain(engine::Biquad::Kind::BandPass, fs, 3000.0f, 1.2f);
  engine::Biquad cloth(engine::Biquad::Kind::BandPass, fs, 900.0f, 0.8f);
  // Per-sample decays of the shaker model, taken to this rate from their 22 kHz tuning.
  const float soundDecay = std::pow(0.96f, 22050.0f / fs);
  // At 44100 Hz the exponent is 0.5, so twice as many samples each decay half as much and the
  // sound lasts equally long.
  const float systemDecay = std::pow(0.9985f, 22050.0f / fs);
  const float shakes[3] = {0.0f, 0.22f, 0.46f};
  const float shakeStrength[3] = {1.0f, 0.7f, 0.85f};
  float energy = 0.0f;
  float level = 0.0f;
  constexpr float kGrainsPerSecond = 2600.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / fs;
    // Each start time matches one sample index, so a shake fires once. Taking the maximum keeps
    // leftover energy from stacking on the new shake.
    for (int k = 0; k < 3; ++k)
      if (i == static_cast<std::size_t>(shakes[k] * fs)) energy = std::max(energy, shakeStrength[k]);
    energy *= systemDecay;
    // Energy sets both how often grains come and how loud they are. At 48000 Hz and full energy
    // the chance is about 5% per sample.
    if (noise.uniform() < kGrainsPerSecond * energy / fs) level += energy * (0.5f + 0.5f * noise.uniform());
    level *= soundDecay;
    const float w = noise.white() * level;
    float y = grain.process(w) + 0.6f * cloth.process(w);
    // The foot plant that ends the get-up.
    const float plant = t - 0.62f;
    // The sine starts from zero at the plant, so it enters without a click.
    if (plant >= 0.0f) y += 0.35f * std::exp(-plant / 0.05f) * std::sin(kTwoPi * 75.0f * plant);
    out[i] = y;
  }
  finish(out, sampleRate, 0.55f);
  return out;
}

std::vector<float> grunt(int sampleRate, uint64_t seed, const GruntShape& shape) {
  const float fs = static_cast<float>(sampleRate);
  std::vector<float> out(frameCount(sampleRate, shape.seconds));
  engine::NoiseSource noise(seed);
  engine::Biquad formant[3];
  float gain[3];
  // Decibels to amplitude: -20 dB gives 0.1.
  for (int k = 0; k < 3; ++k) gain[k] = std::pow(10.0f, shape.levelsDb[k] / 20.0f);
  engine::Biquad fricative(engine::Biquad::Kind::HighPass, fs, 2800.0f, 0.7f);
  engine::Biquad jitter(engine::Biquad::Kind::LowPass, fs, 8.0f, 0.7f);
  const float n = static_cast<float>(out.size());
  const float voicedEnd = shape.seconds - shape.fricativeTail;
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / fs;
    const float u = static_cast<float>(i) / n;
    const float f0 = (shape.f0StartHz + (shape.f0EndHz - shape.f0StartHz) * u) * (1.0f + 0.6f * jitter.process(noise.white()));
    phase += f0 / fs;
    // Phase counts cycles and wraps to [0, 1). Harmonics are whole multiples, so the wrap skips
    // full turns and is not heard.
    phase -= std::floor(phase);
    // Glottal source: band-limited sawtooth (harmonics up to 4 kHz), so no aliasing whine.
    float src = 0.0f;
    // A 200 Hz voice gets 20 harmonics; the floor of 1 keeps a very high one audible.
    const int harmonics = std::max(1, static_cast<int>(4000.0f / f0));
    for (int h = 1; h <= harmonics; ++h) src += std::sin(kTwoPi * static_cast<float>(h) * phase) / static_cast<float>(h);
    // Rises over 15 ms, holds to 55% of the voiced part, then decays to about 8% by its end.
    const float voicedEnv = t < 0.015f ? t / 0.015f
                            : t < voicedEnd * 0.55f ? 1.0f
                            : t < voicedEnd ? std::exp(-(t - voicedEnd * 0.55f) / (voicedEnd * 0.18f))
                                            : 0.0f;
    const float excitation = voicedEnv * (src * 0.35f + shape.breath * noise.white());
    float y = 0.0f;
    for (int k = 0; k < 3; ++k) {
      const float f = shape.formants[k] + (shape.formantsEnd[k] - shape.formants[k]) * u;
      // Q is centre over bandwidth, so 500 Hz with a 100 Hz width gives 5; bandwidths must be
      // above 0.
      formant[k].set(engine::Biquad::Kind::BandPass, fs, f, f / shape.bandwidths[k]);
      y += gain[k] * formant[k].process(excitation);
    }
    // The hiss starts 30 ms before the voice stops, so the two overlap. Its half-sine level is
    // zero at both ends, and the min stops rounding from taking it negative.
    if (shape.fricativeTail > 0.0f && t > voicedEnd - 0.03f) {
      const float ft = (t - (voicedEnd - 0.03f)) / (shape.fricativeTail + 0.03f);
      y += 0.25f * std::sin(std::numbers::pi_v<float> * std::min(ft, 1.0f)) * fricative.process(noise.white());
    }
    out[i] = y;
  }
  finish(out, sampleRate, shape.peak);
  return out;
}

}  // namespace game::recipes
