/*
 * Play records are kept in a ring of fixed capacity that drops its oldest, first checked alone
 * with numbered records and then inside a mixer. In the second part, playing a clip pushes a
 * record that carries the frame, game time, place and source of the moment.
 */
#include <gtest/gtest.h>

#include "TestClips.h"
#include "engine/audio/SoundHistory.h"

namespace {

TEST(SoundHistory, KeepsTheNewestWithinItsCapacityOldestFirst) {
  engine::SoundHistory h(3);
  for (uint64_t id = 1; id <= 7; ++id) {
    engine::VoiceRecord r;
    r.voiceId = id;
    h.push(r);
    EXPECT_EQ(h.size(), std::min<std::size_t>(id, 3));
    // Once full, the oldest id trails the newest by two: after pushing 7 the ring holds 5, 6 and
    // 7.
    EXPECT_EQ(h[0].voiceId, id <= 3 ? 1u : id - 2);
    EXPECT_EQ(h.newest().voiceId, id);
  }
  EXPECT_EQ(h.totalPushed(), 7u);
  const auto v = h.toVector();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].voiceId, 5u);
  EXPECT_EQ(v[2].voiceId, 7u);
  h.clear();
  EXPECT_TRUE(h.empty());
  EXPECT_EQ(h.totalPushed(), 0u);
  EXPECT_EQ(h.capacity(), 3u);
  // Cleared after the ring had turned: it fills and turns again from its oldest.
  for (uint64_t id = 11; id <= 14; ++id) {
    engine::VoiceRecord r;
    r.voiceId = id;
    h.push(r);
  }
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].voiceId, 12u);
  EXPECT_EQ(h[1].voiceId, 13u);
  EXPECT_EQ(h.newest().voiceId, 14u);
}

// Gives the audio fixture this suite's name, which TEST_F takes from the class.
class History : public audiotest::AudioWorld {};

TEST_F(History, RecordsWhatStartedWhenWhereAndByWhom) {
  engine::SoundClip swish = audiotest::noise("swish", 0.1f, 0.3f);
  tick(4);
  world.time().timeScale = 0.5f;
  tick(2);
  auto& src = world.create("Fighter").addComponent<engine::AudioSource>();
  src.spatialBlend = 1.0f;
  src.transform().setPosition({0, 1, 3});
  src.playOneShot(swish, 0.8f);
  mixer->playClipAtPoint(swish, {1, 2, 3}, 1.0f);

  // No tick comes between the plays and these checks, so a record has to be made by the play call
  // itself.
  ASSERT_EQ(mixer->history().size(), 2u);
  const engine::VoiceRecord& a = mixer->history()[0];
  EXPECT_EQ(a.clipName, "swish");
  EXPECT_EQ(a.sourceName, "Fighter");
  EXPECT_EQ(a.frame, 6u);
  // Game time follows the time scale while the frame count does not: four frames of 1/60 and two
  // of 1/120 give about 0.083 seconds at frame 6.
  EXPECT_NEAR(a.gameTime, 4.0 / 60 + 2.0 / 120, 1e-6);
  EXPECT_EQ(a.position, glm::vec3(0, 1, 3));
  EXPECT_FLOAT_EQ(a.volume, 0.8f);
  EXPECT_TRUE(a.oneShot);
  EXPECT_EQ(mixer->history()[1].sourceName, "");
}

}  // namespace
