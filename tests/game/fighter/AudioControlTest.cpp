/*
 * Checks that animation event messages sent to a fighter become sounds, under the control of three
 * group switches. The tests send a message to the fighter's object and read the mixer's history
 * from the point it had reached before, so earlier sounds do not count. One test lets a real
 * attack clip send the event instead. The switches start off, as the fixture leaves them, so each
 * test must turn on the group it needs.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "game/fighter/AudioControl.h"
#include "game/fighter/User_Stats.h"
#include "tests/game/fighter/FightFixture.h"

namespace {

using fighter_test::FightFixture;

class AudioControlTest : public FightFixture {
 protected:
  void SetUp() override { makePair(1.5f); }
  // Sends an animation event to the fighter's object, as its clips do.
  std::vector<std::pair<std::string, float>> cue(const char* message) {
    const std::size_t before = soundsPlayed();
    // The message must find exactly one receiver even when its group is off. An empty result then
    // means that the switch silenced the cue, not that nobody handled it.
    EXPECT_EQ(player.object->sendMessage(message), 1) << message;
    std::vector<std::pair<std::string, float>> out;
    const auto& h = mixer().history();
    for (std::size_t i = before; i < h.size(); ++i) out.emplace_back(h[i].clipName, h[i].volume);
    return out;
  }
};

TEST_F(AudioControlTest, EachCuePlaysItsClipWhenItsGroupIsOn) {
  const struct {
    const char* message;
    const char* clip;
    float volume;
    // A pointer to member, so that the loop can turn on the one switch each row names.
    bool game::AudioControl::*group;
  } cases[] = {
      {"SwishSFX", "swish", 0.8f, &game::AudioControl::WeaponSounds},
      {"SwashSFX", "swash", 0.8f, &game::AudioControl::WeaponSounds},
      {"GetUpSFX", "getup", 0.8f, &game::AudioControl::MovementSounds},
      {"PainSFX1", "pain1", 1.0f, &game::AudioControl::PainSounds},
      {"PainSFX2", "pain2", 1.0f, &game::AudioControl::PainSounds},
      {"PainSFX3", "pain3", 1.0f, &game::AudioControl::PainSounds},
  };
  game::AudioControl& a = *player.audio;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Every switch is cleared for each row, so a sound can only be due to the group turned on
    // below.
    a.WeaponSounds = a.MovementSounds = a.PainSounds = false;
    EXPECT_TRUE(cue(c.message).empty());
    a.*c.group = true;
    const auto played = cue(c.message);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, c.clip);
    EXPECT_FLOAT_EQ(played[0].second, c.volume);
  }
  // Switches are per group: weapons off leaves pain on.
  a.WeaponSounds = false;
  a.PainSounds = true;
  EXPECT_TRUE(cue("SwishSFX").empty());
  EXPECT_EQ(cue("PainSFX1").size(), 1u);
}

TEST_F(AudioControlTest, CuesOverlapAndStayWhereTheFighterStood) {
  player.audio->WeaponSounds = true;
  player.object->transform().setPosition({0.5f, 0.0f, 0.25f});
  ASSERT_EQ(cue("SwishSFX").size(), 1u);
  ASSERT_EQ(cue("SwishSFX").size(), 1u);
  // The newest record is the last in the history, so the earlier of the two cues sits at size
  // minus 2.
  const uint64_t second = mixer().history().newest().voiceId;
  const uint64_t first = mixer().history()[mixer().history().size() - 2].voiceId;
  player.object->transform().setPosition({3.0f, 0.0f, 3.0f});
  // Two frames are far shorter than the half-second clip, so both voices are still active after
  // the fighter has moved away.
  run(2);
  int found = 0;
  for (const engine::VoiceRecord& v : mixer().activeVoices()) {
    if (v.voiceId != first && v.voiceId != second) continue;
    ++found;
    ASSERT_TRUE(v.position.has_value());
    EXPECT_EQ(*v.position, glm::vec3(0.5f, 0.0f, 0.25f));
  }
  EXPECT_EQ(found, 2);
}

TEST_F(AudioControlTest, TheAttackClipCuesTheSwing) {
  player.audio->WeaponSounds = true;
  const std::size_t before = soundsPlayed();
  player.stats->Punch = true;
  // Ten frames are about 0.17 s, past the swing but short of the blow's events at 0.25 s, so
  // exactly one new sound is expected.
  run(10);  // the jab's swing event is 0.1 s in
  ASSERT_EQ(soundsPlayed(), before + 1);
  EXPECT_EQ(mixer().history().newest().clipName, "swish");
}

}  // namespace
