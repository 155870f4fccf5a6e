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

}  // namespace
