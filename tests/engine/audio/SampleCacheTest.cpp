/*
 * Samples go into a cache on disk and come back as floats or as 16-bit values, and the checks turn
 * on when a read must come back empty instead. The fixture owns a scratch folder and a short run
 * of samples, and the tests build their caches on that path. Damage is done behind the cache's
 * back: pathOf finds the entry, bytesOf loads it, put stores the edited bytes, and the next read
 * has to notice.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/SampleCache.h"
#include "engine/audio/SoundClip.h"
#include "tests/engine/core/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using engine::SampleCache;
using enginetest::bytesOf;
using enginetest::put;

class SampleCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("ringside_samples_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder is removed and not made again, so a test starts with no folder at all and the
    // first write has to create it.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  const std::vector<float> samples{0.0f, 0.25f, -0.5f, 1.0f, -1.0f, 0.125f, 0.0f};
};

TEST_F(SampleCacheTest, WhatIsWrittenReadsBackUnderItsKeyAndRateOnly) {
  const SampleCache cache(dir.string());
  const uint64_t key = SampleCache::keyOf("a recipe");
  EXPECT_FALSE(cache.read(key, 48000)) << "nothing written yet, and the folder does not exist";
  ASSERT_TRUE(cache.write(key, 48000, samples));
  EXPECT_EQ(cache.read(key, 48000), samples);
  // pathOf takes the key alone, so both rates lead to the same file: the rate has to be checked
  // against what the entry holds.
  EXPECT_FALSE(cache.read(key, 44100));
  EXPECT_FALSE(cache.read(SampleCache::keyOf("another recipe"), 48000));
  // Nothing but the entry is left in the folder (the temporary file was renamed).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// read16 reads the same entries as read, a piece at a time, as the nearest 16-bit samples;
// an entry it could not stand for, or a damaged one, reads as none.
TEST_F(SampleCacheTest, A16BitReadIsTheNearest16BitSamplesOfTheEntry) {
  const SampleCache cache(dir.string());
  const uint64_t key = SampleCache::keyOf("a long recipe");
  // Pieces are 16384 samples: this spans several, with an odd count and a short last piece.
  std::vector<float> many(40001);
  // The peak of 0.9 stays inside full scale, so range is no ground for refusal here. 40001 samples
  // make two full pieces and a last one of 7233.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = std::sin(0.01f * float(i)) * 0.9f;
  ASSERT_TRUE(cache.write(key, 48000, many));
  const auto read = cache.read16(key, 48000);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), many.size());
  for (std::size_t i = 0; i < many.size(); ++i)
    ASSERT_EQ((*read)[i], engine::SoundClip::toPcm16(many[i])) << "sample " << i;
  EXPECT_FALSE(cache.read16(key, 44100));

  std::vector<char> bytes = bytesOf(cache.pathOf(key));
  // The flip leaves the length as it was, so only a check of the contents can notice it.
  bytes[bytes.size() - 9] ^= 0x01;
  put(cache.pathOf(key), bytes);
  EXPECT_FALSE(cache.read16(key, 48000)) << "a flipped bit";
  ASSERT_TRUE(cache.write(key, 48000, std::vector<float>{0.0f, 1.5f}));
  // The float read succeeds, which shows the entry is whole: the refusal below comes from the 1.5
  // alone.
  EXPECT_TRUE(cache.read(key, 48000));
  EXPECT_FALSE(cache.read16(key, 48000)) << "a sample beyond full scale";
}

// Full scale is 32767 on both sides, so -1 gives -32767 and -32768 is not reached. 0.5 scales to
// 16383.5 and is expected as 16384; not-a-number becomes 0.
TEST(SoundClipTest, SixteenBitSamplesAreTheNearestAndClampAtFullScale) {
  const struct {
    float v;
    int16_t want;
  } cases[] = {{0.0f, 0},      {1.0f, 32767},  {-1.0f, -32767}, {1.5f, 32767},
               {-3.0f, -32767}, {0.5f, 16384}, {1.0f / 32767.0f, 1}, {std::nanf(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(engine::SoundClip::toPcm16(c.v), c.want) << c.v;
}

TEST_F(SampleCacheTest, AnEntryRenamedUnderAnotherKeyIsNotTakenForIt) {
  const SampleCache cache(dir.string());
  const uint64_t a = SampleCache::keyOf("a"), b = SampleCache::keyOf("b");
  ASSERT_TRUE(cache.write(a, 48000, samples));
  // Renaming leaves the bytes alone, so the file name now says b while the contents are still
  // those written for a. A read that went by the name only would hand back the wrong sound.
  fs::rename(cache.pathOf(a), cache.pathOf(b));
  EXPECT_FALSE(cache.read(b, 48000));
}

TEST_F(SampleCacheTest, ADamagedEntryReadsAsNone) {
  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> damage;
  };
  // The edits work at fixed offsets (0, 20, 24 and nine bytes from the end), so a change to the
  // entry's layout has to be carried over to this table.
  const Case cases[] = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"header cut short", [](std::vector<char>& b) { b.resize(20); }},
      {"last sample cut short", [](std::vector<char>& b) { b.pop_back(); }},
      {"a sample more", [](std::vector<char>& b) { b.insert(b.end(), 4, '\0'); }},
      {"a sample's bit flipped", [](std::vector<char>& b) { b[b.size() - 9] ^= 0x01; }},
      {"magic", [](std::vector<char>& b) { b[0] = 'X'; }},
      {"count", [](std::vector<char>& b) { b[24] ^= 0x01; }},
  };
  const SampleCache cache(dir.string());
  const uint64_t key = SampleCache::keyOf("a recipe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A whole entry is written before each edit, so the damage of one case does not reach the
    // next.
    ASSERT_TRUE(cache.write(key, 48000, samples));
    std::vector<char> bytes = bytesOf(cache.pathOf(key));
    c.damage(bytes);
    put(cache.pathOf(key), bytes);
    EXPECT_FALSE(cache.read(key, 48000));
    // Writing again mends it.
    ASSERT_TRUE(cache.write(key, 48000, samples));
    EXPECT_EQ(cache.read(key, 48000), samples);
  }
}

TEST_F(SampleCacheTest, AnEmptyFolderOrAnUnwritableOneHoldsNothing) {
  // A cache made without a folder is switched off: it refuses writes and finds nothing, with no
  // error thrown.
  const SampleCache off;
  EXPECT_FALSE(off.enabled());
  EXPECT_FALSE(off.write(1, 48000, samples));
  EXPECT_FALSE(off.read(1, 48000));

  // A file where the folder should be: nothing can be written, and nothing is left behind.
  fs::create_directories(dir);
  const fs::path blocker = dir / "file";
  put(blocker.string(), {'x'});
  const SampleCache blocked(blocker.string());
  EXPECT_FALSE(blocked.write(1, 48000, samples));
  EXPECT_FALSE(blocked.read(1, 48000));
  // The one entry counted is the blocking file itself; a temporary file left beside it would make
  // two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
