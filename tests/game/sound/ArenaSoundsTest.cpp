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

TEST_F(ArenaSoundsTest, LoopsRunOnWithoutASeamAndMusicNeverDropsOut) {
  const engine::SoundClip& crowd = bank->clip(game::arena_sounds::kCrowdLoop);
  EXPECT_GE(crowd.lengthSeconds(), 4.0f);
  EXPECT_TRUE(seamless(crowd.samples));
  std::vector<const std::vector<float>*> tracks;
  for (std::string_view name : game::arena_sounds::kMusic) {
    const engine::SoundClip& m = bank->clip(name);
    EXPECT_GE(m.lengthSeconds(), 60.0f) << name;
    EXPECT_TRUE(seamless(m.samples)) << name;
    EXPECT_LE(peak(m.samples), 0.9f) << name;
    // Every two seconds of the track carry sound.
    const std::size_t block = std::size_t(m.sampleRate) * 2;
    for (std::size_t at = 0; at + block <= m.samples.size(); at += block) {
      double energy = 0.0;
      for (std::size_t i = at; i < at + block; ++i) energy += double(m.samples[i]) * m.samples[i];
      ASSERT_GT(std::sqrt(energy / double(block)), 0.02) << name << " goes quiet at " << at / m.sampleRate << " s";
    }
    tracks.push_back(&m.samples);
  }
  EXPECT_NE(*tracks[0], *tracks[1]);
  EXPECT_NE(*tracks[1], *tracks[2]);
}

}  // namespace
