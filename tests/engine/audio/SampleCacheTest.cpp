#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/SampleCache.h"

namespace {

namespace fs = std::filesystem;
using engine::SampleCache;

class SampleCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("ringside_samples_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void put(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir;
  const std::vector<float> samples{0.0f, 0.25f, -0.5f, 1.0f, -1.0f, 0.125f, 0.0f};
};

TEST_F(SampleCacheTest, WhatIsWrittenReadsBackUnderItsKeyAndRateOnly) {
  const SampleCache cache(dir.string());
  const uint64_t key = SampleCache::keyOf("a recipe");
  EXPECT_FALSE(cache.read(key, 48000)) << "nothing written yet, and the folder does not exist";
  ASSERT_TRUE(cache.write(key, 48000, samples));
  EXPECT_EQ(cache.read(key, 48000), samples);
  EXPECT_FALSE(cache.read(key, 44100));
  EXPECT_FALSE(cache.read(SampleCache::keyOf("another recipe"), 48000));
  // Nothing but the entry is left in the folder (the temporary file was renamed).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SampleCacheTest, AnEntryRenamedUnderAnotherKeyIsNotTakenForIt) {
  const SampleCache cache(dir.string());
  const uint64_t a = SampleCache::keyOf("a"), b = SampleCache::keyOf("b");
  ASSERT_TRUE(cache.write(a, 48000, samples));
  fs::rename(cache.pathOf(a), cache.pathOf(b));
  EXPECT_FALSE(cache.read(b, 48000));
}

TEST_F(SampleCacheTest, ADamagedEntryReadsAsNone) {
  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> damage;
  };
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
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
