#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SampleCache.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundStream.h"
#include "engine/audio/VoiceMixer.h"

namespace {

namespace fs = std::filesystem;
using engine::SampleCache;
using engine::SoundClip;
using engine::SoundStream;
using engine::VoiceMixer;

constexpr int kRate = 48000;
constexpr int kBlock = 256;
// Longer than the smallest ring and not a multiple of it, so the loop point and the ring's
// wrap never line up.
constexpr std::size_t kCount = 3001;

class SoundStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("ringside_stream_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    for (std::size_t i = 0; i < kCount; ++i) samples.push_back(0.7f * std::sin(float(i) * 0.05f) + 0.1f * std::sin(float(i)));
    ASSERT_TRUE(cache().write(key, kRate, samples));
    held.sampleRate = kRate;
    held.pcm16 = *cache().read16(key, kRate);
    streamed.sampleRate = kRate;
  }
  void TearDown() override { fs::remove_all(dir); }
  SampleCache cache() const { return SampleCache(dir.string()); }
  // A stream the test fills itself, between blocks.
  void openStream() {
    streamed.stream = SoundStream::open(cache(), key, kRate, 1024, false);
    ASSERT_TRUE(streamed.stream);
  }
  // blocks blocks of clip played (looping, at pitch) from its start in a fresh mixer.
  std::vector<float> play(const SoundClip& clip, int blocks, float pitch, bool fillBetween = true) {
    VoiceMixer m(kRate);
    m.start({1, &clip, 0.8f, 0.6f, pitch, true});
    std::vector<float> out(std::size_t(blocks) * kBlock * 2);
    for (int b = 0; b < blocks; ++b) {
      m.render(out.data() + std::size_t(b) * kBlock * 2, kBlock);
      if (fillBetween && clip.streamed()) clip.stream->fill();
    }
    if (clip.streamed()) m.releaseClip(clip);
    return out;
  }

  fs::path dir;
  uint64_t key = SampleCache::keyOf("stream test");
  std::vector<float> samples;
  SoundClip held, streamed;
};

// Looping several times over, at a pitch whose steps fall between samples.
TEST_F(SoundStreamTest, AStreamedClipMixesExactlyAsItsSixteenBitSamplesDo) {
  openStream();
  EXPECT_EQ(streamed.frames(), kCount);
  EXPECT_LT(streamed.bytesHeld(), held.bytesHeld());
  for (float pitch : {1.0f, 1.37f, 0.5f}) {
    SCOPED_TRACE(pitch);
    EXPECT_EQ(play(streamed, 40, pitch), play(held, 40, pitch));
  }
}

// Unfilled, the voice waits rather than playing what the ring does not hold; released, the
// stream plays from its start again; a second voice meanwhile is refused.
TEST_F(SoundStreamTest, ADryRingStallsAndAReleasedStreamStartsOver) {
  openStream();
  const std::vector<float> want = play(held, 12, 1.0f);
  const std::vector<float> dry = play(streamed, 12, 1.0f, false);
  // 1024 samples held: four blocks less the interpolation pair's frame play, then silence
  // once the limiter's delay (under 64 frames) has passed.
  const std::size_t played = 2 * (1024 - 1), silentFrom = played + 2 * 64;
  EXPECT_TRUE(std::equal(dry.begin(), dry.begin() + long(played), want.begin()));
  for (std::size_t i = silentFrom; i < dry.size(); ++i) ASSERT_EQ(dry[i], 0.0f) << "sample " << i;
  EXPECT_EQ(play(streamed, 12, 1.0f), want) << "rewound by the release";

  VoiceMixer m(kRate);
  m.start({1, &streamed, 1.0f, 1.0f, 1.0f, true});
  m.start({2, &streamed, 1.0f, 1.0f, 1.0f, true});
  std::vector<float> out(kBlock * 2);
  m.render(out.data(), kBlock);
  std::vector<uint64_t> ended;
  m.takeEnded(ended);
  EXPECT_EQ(ended, std::vector<uint64_t>{2});
}

// The entry is checked whole as read16 checks it; with its own filler the stream keeps up.
TEST_F(SoundStreamTest, OnlyAWholeInRangeEntryOpensAndItsFillerKeepsUp) {
  EXPECT_FALSE(SoundStream::open(SampleCache(), key, kRate));
  EXPECT_FALSE(SoundStream::open(cache(), key, 44100));
  std::vector<float> loud = samples;
  loud[kCount / 2] = 1.5f;
  const uint64_t loudKey = SampleCache::keyOf("too loud");
  ASSERT_TRUE(cache().write(loudKey, kRate, loud));
  EXPECT_FALSE(SoundStream::open(cache(), loudKey, kRate));

  streamed.stream = SoundStream::open(cache(), key, kRate, 1024, true);
  ASSERT_TRUE(streamed.stream);
  const int blocks = 30;
  const std::vector<float> want = play(held, blocks, 1.0f);
  VoiceMixer m(kRate);
  m.start({1, &streamed, 0.8f, 0.6f, 1.0f, true});
  std::vector<float> out(want.size());
  for (int b = 0; b < blocks; ++b) {
    // The ring holds the next block before it is mixed: the filler thread put it there.
    while (streamed.stream->available() < uint64_t(b + 1) * kBlock + 2) std::this_thread::yield();
    m.render(out.data() + std::size_t(b) * kBlock * 2, kBlock);
  }
  EXPECT_EQ(out, want);
  m.releaseClip(streamed);
}

}  // namespace
