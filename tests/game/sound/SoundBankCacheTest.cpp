#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SampleCache.h"
#include "game/sound/ArenaSounds.h"
#include "game/sound/SoundBank.h"

namespace {

namespace fs = std::filesystem;
using game::SoundBank;

// The bank's own sounds (every recipe kind) and two of the hall's (one keyed by name alone);
// the music is left out only because making it takes long.
std::vector<std::string_view> soundsTried() {
  return {SoundBank::kHitLight1, SoundBank::kHitHard, SoundBank::kBlock2, SoundBank::kSwish, SoundBank::kSwash,
          SoundBank::kGetUp,     SoundBank::kPain1,   SoundBank::kPain3,  game::arena_sounds::kClick,
          game::arena_sounds::kBell};
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class SoundBankCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("ringside_sounds_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A bank as the game has it, caching in dir.
  void fill(SoundBank& b) {
    game::addArenaSounds(b);
    b.cacheIn(dir.string());
  }
  std::vector<fs::path> entries() const {
    std::vector<fs::path> out;
    if (fs::exists(dir))
      for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    return out;
  }
  // The key of the one entry in the folder, from its file name.
  uint64_t onlyKey() const {
    const std::vector<fs::path> e = entries();
    EXPECT_EQ(e.size(), 1u);
    return e.empty() ? 0 : std::stoull(e[0].stem().string(), nullptr, 16);
  }

  fs::path dir;
};

TEST_F(SoundBankCacheTest, SoundsFromTheCacheAreTheSynthesizedOnesBitForBit) {
  SoundBank plain;
  game::addArenaSounds(plain);
  SoundBank filling, reading;
  fill(filling);
  for (std::string_view name : soundsTried()) filling.clip(name);
  EXPECT_EQ(entries().size(), soundsTried().size()) << "one entry per sound made";
  fill(reading);
  for (std::string_view name : soundsTried()) {
    SCOPED_TRACE(name);
    const std::vector<float>& made = plain.clip(name).samples;
    EXPECT_TRUE(sameBits(filling.clip(name).samples, made));
    EXPECT_TRUE(sameBits(reading.clip(name).samples, made));
  }
}

TEST_F(SoundBankCacheTest, AWholeEntryIsReadInsteadOfMakingTheSound) {
  {
    SoundBank b;
    fill(b);
    b.clip(SoundBank::kSwish);
  }
  // Put other samples under the swish's key: the next bank plays them, so it made nothing.
  const std::vector<float> other{0.0f, 0.5f, -0.5f, 0.0f};
  ASSERT_TRUE(engine::SampleCache(dir.string()).write(onlyKey(), SoundBank::kSampleRate, other));
  SoundBank b;
  fill(b);
  EXPECT_EQ(b.clip(SoundBank::kSwish).samples, other);
}

TEST_F(SoundBankCacheTest, AShortOrOutOfRangeEntryIsMadeAgainAndRewritten) {
  SoundBank plain;
  const std::vector<float> made = plain.clip(SoundBank::kPain2).samples;
  {
    SoundBank b;
    fill(b);
    b.clip(SoundBank::kPain2);
  }
  const uint64_t key = onlyKey();
  const engine::SampleCache cache(dir.string());
  fs::resize_file(cache.pathOf(key), fs::file_size(cache.pathOf(key)) - 100);
  {
    SoundBank b;
    fill(b);
    EXPECT_TRUE(sameBits(b.clip(SoundBank::kPain2).samples, made));
  }
  ASSERT_TRUE(cache.read(key, SoundBank::kSampleRate)) << "the entry was written whole again";
  EXPECT_TRUE(sameBits(*cache.read(key, SoundBank::kSampleRate), made));

  // A whole entry whose samples no recipe could make is not played either.
  ASSERT_TRUE(cache.write(key, SoundBank::kSampleRate, std::vector<float>{0.0f, 2.0f, 0.0f}));
  SoundBank b;
  fill(b);
  EXPECT_TRUE(sameBits(b.clip(SoundBank::kPain2).samples, made));
}

}  // namespace
