#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Limiter.h"

namespace {

std::vector<float> stereoSine(float amplitude, int frames, float hz = 250.0f) {
  std::vector<float> s(2 * static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[2 * i] = s[2 * i + 1] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * float(i) / 48000.0f);
  return s;
}

TEST(Limiter, QuietSoundPassesUnchangedApartFromTheDelay) {
  engine::Limiter lim(48000);
  const std::vector<float> in = stereoSine(0.8f, 4800);
  std::vector<float> io = in;
  lim.process(io.data(), 4800);
  const int d = lim.latencyFrames();
  EXPECT_EQ(d, 49);
  for (int i = 0; i < d; ++i) EXPECT_EQ(io[2 * i], 0.0f);
  for (int i = d; i < 4800; ++i) ASSERT_EQ(io[2 * i], in[2 * (i - d)]) << "frame " << i;
}

TEST(Limiter, LoudSoundStaysUnderTheCeilingAndRecoversAfter) {
  const float amplitudes[] = {0.9f, 1.0f, 4.0f, 1000.0f};
  for (float a : amplitudes) {
    SCOPED_TRACE("amplitude " + std::to_string(a));
    engine::Limiter lim(48000);
    std::vector<float> loud = stereoSine(a, 9600);
    // A lone spike inside the loud part, and silence with a quiet tone after it.
    loud[2 * 5000] = a * 3.0f;
    lim.process(loud.data(), 9600);
    for (float x : loud) ASSERT_LE(std::fabs(x), lim.ceiling() + 1e-6f);
    EXPECT_GT(*std::max_element(loud.begin(), loud.end()), lim.ceiling() * 0.97f) << "limited, not muted";

    std::vector<float> quiet = stereoSine(0.5f, 48000);
    lim.process(quiet.data(), 48000);
    EXPECT_NEAR(lim.gain(), 1.0f, 1e-3f) << "the release brings the gain back within a second";
  }
}

TEST(Limiter, BadSamplesComeOutAsSilence) {
  engine::Limiter lim(48000);
  std::vector<float> io(2 * 200, 0.5f);
  io[20] = std::nanf("");
  io[21] = INFINITY;
  io[40] = -INFINITY;
  lim.process(io.data(), 200);
  for (float x : io) EXPECT_TRUE(std::isfinite(x));
  EXPECT_EQ(io[2 * (10 + lim.latencyFrames())], 0.0f);
}

// Whole blocks may take shortcuts that single frames never do: the same stream cut either way
// must come out sample for sample the same, across quiet stretches, limiting, recovery at
// every gain, bad samples, and blocks shorter than the delay.
TEST(Limiter, BlocksComeOutAsFrameByFrame) {
  std::vector<float> in = stereoSine(0.5f, 48000);
  for (int i = 6000; i < 6400; ++i) in[2 * i] *= 6.0f;  // limited, then a long recovery
  in[2 * 20000] = std::nanf("");
  in[2 * 30000 + 1] = INFINITY;
  for (int i = 40000; i < 41000; ++i) in[2 * i] = in[2 * i + 1] = 0.0f;
  const int blockSizes[] = {800, 48, 49, 50, 1000};
  for (int block : blockSizes) {
    SCOPED_TRACE("blocks of " + std::to_string(block));
    engine::Limiter single(48000);
    engine::Limiter blocks(48000);
    std::vector<float> a = in;
    std::vector<float> b = in;
    for (int i = 0; i < 48000; ++i) single.process(a.data() + 2 * i, 1);
    for (int done = 0; done < 48000; done += block) blocks.process(b.data() + 2 * done, std::min(block, 48000 - done));
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "sample " << i;
    EXPECT_EQ(single.gain(), blocks.gain());
  }
}

// The silence shortcut must leave the limiter exactly where processing zeros would: the same
// tail out, the same gain on its way back, the same place in the delay (the next sound shows
// any difference sample for sample).
TEST(Limiter, SilenceGoesAsZerosWouldGo) {
  struct Case {
    const char* name;
    float loudness;   // of the sound before the silence; 0: none
    int blockFrames;  // silence is given in blocks of this size
  };
  const Case cases[] = {
      {"fresh", 0.0f, 800}, {"quiet before", 0.5f, 800}, {"limited before", 4.0f, 800},
      {"single frames", 4.0f, 1}, {"blocks shorter than the delay", 4.0f, 30}, {"odd blocks", 1000.0f, 317},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Limiter zeros(48000);
    engine::Limiter silence(48000);
    if (c.loudness > 0.0f) {
      std::vector<float> a = stereoSine(c.loudness, 2000);
      std::vector<float> b = a;
      zeros.process(a.data(), 2000);
      silence.process(b.data(), 2000);
    }
    // Two seconds of silence: the tail leaves and the gain recovers as far as it goes.
    for (int done = 0; done < 96000; done += c.blockFrames) {
      std::vector<float> a(2 * static_cast<std::size_t>(c.blockFrames), 0.0f);
      std::vector<float> b = a;
      zeros.process(a.data(), c.blockFrames);
      const bool full = silence.processSilence(b.data(), c.blockFrames);
      ASSERT_EQ(a, b) << "after " << done << " frames";
      ASSERT_EQ(zeros.gain(), silence.gain()) << "after " << done << " frames";
      if (!full) {
        ASSERT_TRUE(std::all_of(b.begin(), b.end(), [](float x) { return x == 0.0f; }));
      }
    }
    EXPECT_NEAR(silence.gain(), 1.0f, 1e-3f);
    EXPECT_FALSE(silence.processSilence(std::vector<float>(2, 0.0f).data(), 1)) << "nothing is left to process";
    std::vector<float> a = stereoSine(0.5f, 500);
    std::vector<float> b = a;
    zeros.process(a.data(), 500);
    silence.process(b.data(), 500);
    EXPECT_EQ(a, b);
  }
}

}  // namespace
