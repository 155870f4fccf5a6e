#include "game/sound/ArenaSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/Biquad.h"
#include "engine/audio/NoiseSource.h"
#include "game/sound/RoundBell.h"
#include "game/sound/SoundBank.h"

namespace game {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Scales samples so the loudest sits at peak (below full scale, so the mixer has headroom).
void normalise(std::vector<float>& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m <= 0.0f) return;
  for (float& v : s) v *= peak / m;
}

// Short fades so a one-shot starts and ends at silence.
void fadeEnds(std::vector<float>& s, int rate, float seconds) {
  const std::size_t n = std::min(s.size() / 2, std::size_t(float(rate) * seconds));
  for (std::size_t i = 0; i < n; ++i) {
    const float g = float(i) / float(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

std::vector<float> click(int rate) {
  engine::NoiseSource noise(17);
  engine::Biquad band(engine::Biquad::Kind::BandPass, float(rate), 3200.0f, 1.2f);
  std::vector<float> s(std::size_t(float(rate) * 0.03f));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(rate);
    s[i] = band.process(noise.white()) * std::exp(-t * 260.0f) + 0.5f * std::sin(kTwoPi * 1800.0f * t) * std::exp(-t * 180.0f);
  }
  fadeEnds(s, rate, 0.001f);
  normalise(s, 0.6f);
  return s;
}

// Renders length samples plus a tail, then folds the tail back onto the start with a
// crossfade, so the end runs into the beginning without a seam.
template <class Voice>
std::vector<float> seamless(std::size_t length, std::size_t fold, Voice&& voice) {
  std::vector<float> raw(length + fold);
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = voice(i);
  std::vector<float> out(raw.begin(), raw.begin() + std::ptrdiff_t(length));
  for (std::size_t i = 0; i < fold; ++i) {
    const float g = float(i) / float(fold);
    out[i] = out[i] * g + raw[length + i] * (1.0f - g);
  }
  return out;
}

// A sine by table: the crowd and the music make millions of samples, and std::sin would take
// seconds.
struct SineTable {
  float v[4097];
  SineTable() {
    for (int i = 0; i < 4097; ++i) v[i] = std::sin(kTwoPi * float(i) / 4096.0f);
  }
};
const SineTable& sineTable() {
  static const SineTable table;
  return table;
}

// x lies in [0, 4096], so a signed index truncates exactly as an unsigned one would, without
// the unsigned conversions' extra steps (this is most of a music track's making).
inline float sine(float cycles) {
  const float* table = sineTable().v;
  const float x = (cycles - std::floor(cycles)) * 4096.0f;
  const int i = int(x);
  const float f = x - float(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

std::vector<float> crowdLoop(int rate) {
  engine::NoiseSource noise(5150);
  engine::Biquad low(engine::Biquad::Kind::BandPass, float(rate), 450.0f, 0.6f);
  engine::Biquad mid(engine::Biquad::Kind::BandPass, float(rate), 1300.0f, 0.9f);
  engine::Biquad air(engine::Biquad::Kind::HighPass, float(rate), 2500.0f, 0.7f);
  // Swells: a few overlapping cheers at seeded times, on top of a steady murmur.
  struct Swell {
    float at, length, level;
  };
  std::vector<Swell> swells;
  for (int k = 0; k < 6; ++k) swells.push_back({noise.uniform() * 8.0f, 0.8f + noise.uniform() * 1.6f, 0.3f + noise.uniform() * 0.5f});
  const std::size_t length = std::size_t(rate) * 8, fold = std::size_t(rate) / 2;
  std::vector<float> s = seamless(length, fold, [&](std::size_t i) {
    const float t = float(i) / float(rate);
    float gain = 0.55f + 0.08f * sine(0.13f * t) + 0.05f * sine(0.31f * t + 1.0f / kTwoPi);
    for (const Swell& w : swells) {
      float d = t - w.at;  // the swells wrap with the loop: t and w.at both lie in [0, 8.5)
      if (d < 0.0f) d += 8.0f;
      if (d >= 8.0f) d -= 8.0f;
      if (d < w.length) gain += w.level * sine(0.5f * d / w.length);
    }
    const float n = noise.white();
    return gain * (low.process(n) * 0.9f + mid.process(n) * 0.6f + air.process(n) * 0.08f);
  });
  normalise(s, 0.5f);
  return s;
}

// --- Music ---------------------------------------------------------------------------------

struct Track {
  float bpm;
  int bars;               // 4 beats each
  int rootMidi;           // the key's root note
  int progression[4];     // chord roots in semitones above the key, one per bar, repeating
  bool minor;
  float swing;            // 0 straight, up to 0.3 for a lazy off-beat
  uint64_t seed;
  float leadBrightness;   // low-pass of the lead, Hz
};

float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Adds a note into a looped buffer: every sample lands modulo the loop's length, so a note
// that rings past the end sounds on at the start.
template <class Wave>
void addNote(std::vector<float>& out, int rate, double startSeconds, float seconds, Wave&& wave) {
  const std::size_t n = out.size();
  const std::size_t start = std::size_t(startSeconds * double(rate));
  const std::size_t count = std::size_t(seconds * float(rate));
  for (std::size_t k = 0; k < count; ++k) out[(start + k) % n] += wave(float(k) / float(rate));
}

std::vector<float> music(int rate, const Track& tr) {
  const double beat = 60.0 / double(tr.bpm);
  const std::size_t length = std::size_t(double(tr.bars) * 4.0 * beat * double(rate));
  std::vector<float> out(length, 0.0f);
  engine::NoiseSource rng(tr.seed);
  const int third = tr.minor ? 3 : 4;
  const int scale[5] = {0, tr.minor ? 3 : 2, tr.minor ? 5 : 4, 7, tr.minor ? 10 : 9};  // pentatonic

  for (int bar = 0; bar < tr.bars; ++bar) {
    const int chord = tr.rootMidi + tr.progression[bar % 4];
    const double barStart = double(bar) * 4.0 * beat;
    // Pad: the chord held for the bar, each tone two slightly detuned sines that beat slowly.
    for (int voice : {0, third, 7}) {
      const float hz = midiHz(float(chord + voice));
      const float len = float(4.0 * beat) + 0.3f;
      addNote(out, rate, barStart, len, [hz, len](float t) {
        float env = std::min(1.0f, t / 0.25f) * std::min(1.0f, (len - t) / 0.3f);
        return 0.04f * env * (sine(hz * 0.997f * t) + sine(hz * 1.004f * t));
      });
    }
    // Bass: root on the beats, the fifth on the last.
    for (int b = 0; b < 4; ++b) {
      const float hz = midiHz(float(chord - 24 + (b == 3 ? 7 : 0)));
      addNote(out, rate, barStart + double(b) * beat, float(beat) * 0.9f, [hz](float t) {
        float env = std::min(1.0f, t / 0.01f) * std::exp(-t * 3.0f);
        return 0.22f * env * (sine(hz * t) + 0.25f * sine(2.0f * hz * t));
      });
    }
    // Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths (swung).
    for (int b = 0; b < 4; ++b) {
      const double at = barStart + double(b) * beat;
      if (b % 2 == 0)
        addNote(out, rate, at, 0.3f, [](float t) {
          // The pitch falls from 160 Hz to 50 Hz; the phase is its integral.
          const float cycles = 50.0f * t + (110.0f / 30.0f) * (1.0f - std::exp(-t * 30.0f));
          return 0.5f * std::exp(-t * 9.0f) * sine(cycles);
        });
      else
        addNote(out, rate, at, 0.25f, [&rng](float t) {
          return 0.22f * std::exp(-t * 18.0f) * (rng.white() * 0.8f + 0.4f * sine(190.0f * t));
        });
      for (int h = 0; h < 2; ++h) {
        const double off = h == 0 ? 0.0 : beat * (0.5 + double(tr.swing) * 0.5);
        addNote(out, rate, at + off, 0.06f, [&rng, h](float t) {
          return (h == 0 ? 0.06f : 0.045f) * std::exp(-t * 70.0f) * rng.white();
        });
      }
    }
    // Lead: a seeded pentatonic phrase on the off bars, a plucked square through a low-pass.
    if (bar % 2 == 1) {
      engine::Biquad tone(engine::Biquad::Kind::LowPass, float(rate), tr.leadBrightness, 0.8f);
      for (int step = 0; step < 8; ++step) {
        if (rng.uniform() < 0.3f) continue;
        const int degree = int(rng.uniform() * 5.0f) % 5;
        const float hz = midiHz(float(tr.rootMidi + 12 + scale[degree] + (rng.uniform() < 0.25f ? 12 : 0)));
        const double at = barStart + double(step) * beat * 0.5;
        addNote(out, rate, at, float(beat) * 0.9f, [hz, &tone](float t) {
          float sq = sine(hz * t) > 0.0f ? 1.0f : -1.0f;
          return 0.07f * std::min(1.0f, t / 0.005f) * std::exp(-t * 4.0f) * tone.process(sq);
        });
      }
    }
  }
  // Remove any offset the notes left, so the loop point does not thump.
  double mean = 0.0;
  for (float v : out) mean += v;
  mean /= double(out.size());
  for (float& v : out) v -= float(mean);
  normalise(out, 0.7f);
  return out;
}

const Track kTracks[3] = {
    // A driving walk-out: 120 bpm, 32 bars (64 s), minor.
    {120.0f, 32, 45, {0, 8, 3, 10}, true, 0.0f, 101, 2400.0f},
    // A laid-back menu groove: 96 bpm, 26 bars (65 s), major, swung.
    {96.0f, 26, 48, {0, 9, 5, 7}, false, 0.25f, 202, 1800.0f},
    // A fast round: 140 bpm, 38 bars (65.1 s), minor.
    {140.0f, 38, 50, {0, 5, 10, 7}, true, 0.05f, 303, 3200.0f},
};

}  // namespace

void addArenaSounds(SoundBank& bank) {
  // Each takes no arguments beyond the rate, so its name (with the bank's version) is its key.
  bank.addLazy(std::string(arena_sounds::kClick), click, "click");
  // The loops run for seconds on end: held as 16-bit, each takes half the memory (a music
  // track over 6 MB rather than 12).
  constexpr auto kLong = SoundBank::Storage::Pcm16;
  bank.addLazy(std::string(arena_sounds::kCrowdLoop), crowdLoop, "crowd loop", kLong);
  for (int i = 0; i < 3; ++i) {
    const Track t = kTracks[i];
    // One track plays at a time, in one voice: it plays from the cache file as it goes.
    bank.addLazy(std::string(arena_sounds::kMusic[i]), [t](int rate) { return music(rate, t); },
                 "music track " + std::to_string(i), SoundBank::Storage::Streamed);
  }
  bank.addLazy(std::string(arena_sounds::kBell), [](int) { return makeRoundBell().samples; }, "round bell");
}

}  // namespace game
