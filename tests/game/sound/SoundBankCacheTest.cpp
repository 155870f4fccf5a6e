#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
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

// A 16-bit sound is the nearest 16-bit rendering of its recipe's samples, whether made now or
// read from the cache (which keeps the float samples), and releasing it frees them.
TEST_F(SoundBankCacheTest, A16BitSoundIsItsRecipeRoundedWhereverItComesFrom) {
  const SoundBank::Recipe ramp = [](int rate) {
    std::vector<float> s(std::size_t(rate) / 2);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::sin(float(i) * 0.003f) * 0.8f;
    return s;
  };
  const std::vector<float> made = ramp(SoundBank::kSampleRate);
  std::vector<int16_t> want;
  for (float v : made) want.push_back(engine::SoundClip::toPcm16(v));
  auto bank = [&](SoundBank& b) {
    b.addLazy("ramp", ramp, "ramp v1", SoundBank::Storage::Pcm16);
    b.cacheIn(dir.string());
  };
  SoundBank filling, reading;
  bank(filling);
  const engine::SoundClip& first = filling.clip("ramp");
  EXPECT_TRUE(first.sixteenBit());
  EXPECT_EQ(first.pcm16, want);
  EXPECT_EQ(filling.bytesHeld(), want.size() * sizeof(int16_t));
  ASSERT_TRUE(engine::SampleCache(dir.string()).read(onlyKey(), SoundBank::kSampleRate));
  EXPECT_TRUE(sameBits(*engine::SampleCache(dir.string()).read(onlyKey(), SoundBank::kSampleRate), made));
  bank(reading);
  EXPECT_EQ(reading.clip("ramp").pcm16, want);
  EXPECT_TRUE(reading.release("ramp"));
  EXPECT_EQ(reading.bytesHeld(), 0u);
  EXPECT_EQ(reading.clip("ramp").pcm16, want) << "made again on the next ask";
}

// A streamed sound plays its 16-bit samples from the cache file, made now or read; with no
// cache it is held as a 16-bit one is.
TEST_F(SoundBankCacheTest, AStreamedSoundHoldsOnlyItsRingWhereTheCacheHoldsIt) {
  const SoundBank::Recipe ramp = [](int rate) {
    std::vector<float> s(std::size_t(rate) * 8);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::sin(float(i) * 0.003f) * 0.8f;
    return s;
  };
  std::vector<int16_t> want;
  for (float v : ramp(SoundBank::kSampleRate)) want.push_back(engine::SoundClip::toPcm16(v));
  auto bank = [&](SoundBank& b, bool cached) {
    b.addLazy("ramp", ramp, "ramp v1", SoundBank::Storage::Streamed);
    if (cached) b.cacheIn(dir.string());
  };
  // The first ring's worth, as the stream holds it after opening.
  auto head = [](const engine::SoundClip& c) {
    std::vector<int16_t> out;
    for (uint64_t k = 0; k < c.stream->available() && k < c.stream->ringSamples(); ++k)
      out.push_back(c.stream->sampleAt(k));
    return out;
  };
  SoundBank plain, filling, reading;
  bank(plain, false);
  EXPECT_EQ(plain.clip("ramp").pcm16, want);
  bank(filling, true);
  bank(reading, true);
  for (SoundBank* b : {&filling, &reading}) {
    const engine::SoundClip& c = b->clip("ramp");
    ASSERT_TRUE(c.streamed());
    EXPECT_EQ(c.frames(), want.size());
    const std::vector<int16_t> got = head(c);
    ASSERT_EQ(got.size(), c.stream->ringSamples());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin()));
    EXPECT_LT(b->bytesHeld(), want.size() * sizeof(int16_t) / 4);
  }
  EXPECT_TRUE(reading.release("ramp"));
  EXPECT_EQ(reading.bytesHeld(), 0u);
  EXPECT_TRUE(reading.clip("ramp").streamed()) << "opened again on the next ask";
}

TEST_F(SoundBankCacheTest, APreparedSoundIsMadeOnAnotherThreadIntoTheCacheOnlyWhenItWouldBeSynthesized) {
  std::vector<std::thread::id> madeOn;  // the thread of each run of the recipe
  const SoundBank::Recipe ramp = [&madeOn](int rate) {
    madeOn.push_back(std::this_thread::get_id());
    std::vector<float> s(std::size_t(rate) * 2);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::sin(float(i) * 0.003f) * 0.8f;
    return s;
  };
  std::vector<int16_t> want;
  for (float v : ramp(SoundBank::kSampleRate)) want.push_back(engine::SoundClip::toPcm16(v));
  madeOn.clear();

  // Nothing to make ahead: no cache, no recipe key, an unknown name. clip() makes it as ever.
  SoundBank uncached, unkeyed;
  uncached.addLazy("ramp", ramp, "ramp v1", SoundBank::Storage::Streamed);
  unkeyed.addLazy("ramp", ramp, "", SoundBank::Storage::Streamed);
  unkeyed.cacheIn(dir.string());
  for (SoundBank* b : {&uncached, &unkeyed}) {
    EXPECT_TRUE(b->prepare("ramp"));
    EXPECT_TRUE(b->prepare("nothing"));
    EXPECT_TRUE(madeOn.empty());
    EXPECT_EQ(b->clip("ramp").pcm16, want);
    madeOn.clear();
  }
  EXPECT_TRUE(entries().empty());

  // Not cached yet: made once, on another thread, into the entry the stream then plays.
  {
    SoundBank b;
    b.addLazy("ramp", ramp, "ramp v1", SoundBank::Storage::Streamed);
    b.cacheIn(dir.string());
    while (!b.prepare("ramp")) std::this_thread::yield();
    ASSERT_EQ(madeOn.size(), 1u);
    EXPECT_NE(madeOn[0], std::this_thread::get_id());
    EXPECT_EQ(b.madeClip("ramp"), nullptr) << "prepared is not yet made";
    const engine::SoundClip& c = b.clip("ramp");
    ASSERT_TRUE(c.streamed());
    ASSERT_EQ(c.frames(), want.size());
    for (uint64_t k = 0; k < c.stream->available() && k < c.stream->ringSamples(); ++k)
      ASSERT_EQ(c.stream->sampleAt(k), want[k]) << "sample " << k;
    EXPECT_EQ(madeOn.size(), 1u) << "clip() read the entry the thread wrote";
  }
  // Cached: nothing is made, ahead or later.
  SoundBank b;
  b.addLazy("ramp", ramp, "ramp v1", SoundBank::Storage::Streamed);
  b.cacheIn(dir.string());
  EXPECT_TRUE(b.prepare("ramp"));
  EXPECT_TRUE(b.clip("ramp").streamed());
  EXPECT_EQ(madeOn.size(), 1u);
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
