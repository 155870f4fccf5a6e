// The hall's synthesized sounds: their lengths and levels, a click that starts and ends at
// silence, loops without a seam, and music that never drops out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/sound/ArenaSounds.h"
#include "game/sound/SoundBank.h"

namespace {

class ArenaSoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bank = new game::SoundBank();
    game::addArenaSounds(*bank);
  }
  static void TearDownTestSuite() {
    delete bank;
    bank = nullptr;
  }
  static game::SoundBank* bank;
};
game::SoundBank* ArenaSoundsTest::bank = nullptr;

float peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

// A clip's samples as floats, whichever way it holds them.
std::vector<float> floatsOf(const engine::SoundClip& c) {
  if (!c.sixteenBit()) return c.samples;
  std::vector<float> out;
  for (int16_t v : c.pcm16) out.push_back(float(v) / engine::SoundClip::kPcm16Scale);
  return out;
}

// The step across the loop point, against the usual step between neighbouring samples there.
bool seamless(const std::vector<float>& s) {
  const std::size_t n = s.size(), window = 480;
  double usual = 0.0;
  for (std::size_t i = 1; i < window; ++i) usual += std::abs(s[i] - s[i - 1]) + std::abs(s[n - i] - s[n - i - 1]);
  usual /= double(2 * (window - 1));
  return std::abs(s[0] - s[n - 1]) <= 4.0 * usual + 1e-3;
}

TEST_F(ArenaSoundsTest, ClickIsShortAndStartsAndEndsSilent) {
  const engine::SoundClip& clip = bank->clip(game::arena_sounds::kClick);
  EXPECT_GE(clip.lengthSeconds(), 0.01f);
  EXPECT_LE(clip.lengthSeconds(), 0.1f);
  EXPECT_LT(std::abs(clip.samples.front()), 1e-3f);
  EXPECT_LT(std::abs(clip.samples.back()), 1e-3f);
  EXPECT_GT(peak(clip.samples), 0.3f);
  EXPECT_LE(peak(clip.samples), 0.9f);
}

// The loops are held as 16-bit samples (half the memory of a music track).
TEST_F(ArenaSoundsTest, LoopsRunOnWithoutASeamAndMusicNeverDropsOut) {
  const engine::SoundClip& crowd = bank->clip(game::arena_sounds::kCrowdLoop);
  EXPECT_TRUE(crowd.sixteenBit());
  EXPECT_GE(crowd.lengthSeconds(), 4.0f);
  EXPECT_TRUE(seamless(floatsOf(crowd)));
  std::vector<std::vector<int16_t>> tracks;
  for (std::string_view name : game::arena_sounds::kMusic) {
    const engine::SoundClip& m = bank->clip(name);
    ASSERT_TRUE(m.sixteenBit()) << name;
    EXPECT_GE(m.lengthSeconds(), 60.0f) << name;
    const std::vector<float> s = floatsOf(m);
    EXPECT_TRUE(seamless(s)) << name;
    EXPECT_LE(peak(s), 0.9f) << name;
    // Every two seconds of the track carry sound.
    const std::size_t block = std::size_t(m.sampleRate) * 2;
    for (std::size_t at = 0; at + block <= s.size(); at += block) {
      double energy = 0.0;
      for (std::size_t i = at; i < at + block; ++i) energy += double(s[i]) * s[i];
      ASSERT_GT(std::sqrt(energy / double(block)), 0.02) << name << " goes quiet at " << at / m.sampleRate << " s";
    }
    tracks.push_back(m.pcm16);
  }
  EXPECT_NE(tracks[0], tracks[1]);
  EXPECT_NE(tracks[1], tracks[2]);
}

}  // namespace
