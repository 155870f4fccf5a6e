// One punch, end to end, on the real rigs: the intent becomes the "Punch" parameter, the attack
// clip's events resolve the blow, the opponent's health (or stamina, on a guard) falls, its
// reaction starts, the sounds play where the fighters stand and the camera is asked to shake.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ContentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/camera/CameraRig.h"
#include "game/content/FighterRig.h"
#include "game/sound/SoundBank.h"
#include "game/fighter/User_Stats.h"

namespace {

using game::SoundBank;

// Builds the whole scene in the constructor, so each test starts with a new world, two linked
// fighters at full health and an empty record of blows. The tests then set intents on the stats
// and tick the world, and no blow is called directly.
class PunchTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  PunchTest() {
    // The world owns the mixer. The pointer kept here is borrowed and serves only to read back
    // what played.
    mixer = &world.addSystem(std::make_unique<engine::Mixer>(world));
    world.log().setStderr(false);
    // Two player rigs (nobody steers them) at the fighting distance, under a camera rig that
    // takes the shakes.
    engine::GameObject& rigObject = world.create("CameraRig");
    engine::GameObject& holder = world.create("MainCamHolder", rigObject);
    engine::GameObject& camera = world.create("GameCamera", holder);
    cameraRig = &rigObject.addComponent<game::CameraRig>();
    cameraRig->MainCamHolder = &holder.transform();
    cameraRig->GameCamera = &camera.transform();
    const game::FighterRigBuilder builder(content_test::content());
    const float half = game::FighterRigBuilder::kFightingDistance * 0.5f;
    // Both 1.77 m tall, so the lunge is the content's own.
    red = builder.build(world, {11, false, {0.0f, 0.0f, -half}, 0.0f, &rigObject.transform()});
    // Blue stands as far past the origin as red stands before it, so the gap is twice half, the
    // full fighting distance. The 180 degree turn makes it face red.
    blue = builder.build(world, {10, false, {0.0f, 0.0f, half}, 180.0f, &rigObject.transform()});
    game::FighterRigBuilder::linkOpponents(red, blue);
    // Both values start at exactly 100, because the tests work out losses from that number and not
    // from the content's own starting values.
    for (game::FighterRig* r : {&red, &blue}) r->stats->Health = r->stats->Stamina = 100.0f;
    world.tick(kFrame);
  }
  // Finds the earliest record of a clip at or after the given index, or null if there is none. The
  // result points into the mixer's history and is not a copy.
  const engine::VoiceRecord* played(std::string_view clip, std::size_t from = 0) const {
    const auto& h = mixer->history();
    for (std::size_t i = from; i < h.size(); ++i)
      if (h[i].clipName == clip) return &h[i];
    return nullptr;
  }
  // Goes by the order of the names, not by time: if both clips have played, the first one listed
  // is returned even when the other sounded earlier.
  const engine::VoiceRecord* playedAny(std::initializer_list<std::string_view> clips) const {
    for (auto c : clips)
      if (auto* r = played(c)) return r;
    return nullptr;
  }

  // Declared first and so destroyed last, after the rigs and pointers that refer to objects inside
  // it.
  engine::World world;
  engine::Mixer* mixer = nullptr;
  game::FighterRig red;
  game::FighterRig blue;
  game::CameraRig* cameraRig = nullptr;
};

TEST_F(PunchTest, ALandedJabHurtsStaggersSoundsAndShakes) {
  game::User_Stats& redStats = *red.stats;
  game::User_Stats& blueStats = *blue.stats;
  // The intent is held for a single frame and then cleared, so the test asks for one jab and not a
  // series.
  redStats.Punch = true;
  world.tick(kFrame);
  EXPECT_TRUE(red.animator->getBool("Punch"));
  redStats.Punch = false;

  std::optional<glm::vec3> redAtImpact;
  for (int i = 0; i < 40 && !redAtImpact; ++i) {
    // The position is taken before the tick because the blow falls somewhere inside it and the
    // attacker may move on in the same step. If health drops in the 15th tick, this holds where
    // red stood after the 14th, which is why the sound's place is checked with a tolerance below.
    const glm::vec3 before = red.fighter->transform().position();
    world.tick(kFrame);
    if (blueStats.Health < 100.0f) redAtImpact = before;
  }
  ASSERT_TRUE(redAtImpact) << "the jab never landed";
  // Exact equality also shows that the blow counted once: a second jab's worth of damage would
  // leave 92.
  EXPECT_FLOAT_EQ(blueStats.Health, 100.0f - 4.0f);
  EXPECT_FLOAT_EQ(redStats.Health, 100.0f);

  // Either light clip is accepted, since the test does not fix which of the two is picked.
  const engine::VoiceRecord* hit = playedAny({SoundBank::kHitLight1, SoundBank::kHitLight2});
  ASSERT_NE(hit, nullptr);
  ASSERT_TRUE(hit->position);
  EXPECT_LT(glm::distance(*hit->position, *redAtImpact), 0.08f) << "the blow sounds at the attacker";
  EXPECT_FLOAT_EQ(hit->volume, 0.7f);
  EXPECT_EQ(played(SoundBank::kHitHard), nullptr) << "a jab is a light blow";
  const engine::VoiceRecord* swing = played(SoundBank::kSwish);
  ASSERT_NE(swing, nullptr);
  EXPECT_LT(swing->voiceId, hit->voiceId) << "the swing comes before the impact";
  EXPECT_FLOAT_EQ(swing->volume, 0.8f);

  EXPECT_FLOAT_EQ(cameraRig->ShakeAmount, 0.02f);
  EXPECT_GT(cameraRig->ShakeTimer, 0.0f);

  // The health falls inside the last tick of the loop. The reaction's state and the cry are looked
  // for two frames later, to give the animator time to enter it.
  world.tick(kFrame);
  world.tick(kFrame);
  EXPECT_EQ(blue.animator->currentState().name, "HitHead");
  const engine::VoiceRecord* pain = played(SoundBank::kPain1);
  ASSERT_NE(pain, nullptr);
  EXPECT_LT(glm::distance(*pain->position, blue.fighter->transform().position()), 0.1f) << "the cry comes from the struck";
}

TEST_F(PunchTest, AJabOnAGuardCostsStaminaOnly) {
  game::User_Stats& redStats = *red.stats;
  game::User_Stats& blueStats = *blue.stats;
  blueStats.Block = true;
  redStats.Punch = true;
  world.tick(kFrame);
  redStats.Punch = false;
  const engine::VoiceRecord* block = nullptr;
  float staminaDrop = 0.0f;
  // The block sound ends the loop, since a guarded blow leaves no loss of health to wait for.
  for (int i = 0; i < 40 && !block; ++i) {
    // Read anew each frame, so the drop covers only the frame of the blow and not stamina gained
    // or spent earlier. Twelve points are expected, and anything from 11 to 13 passes.
    const float before = blueStats.Stamina;
    world.tick(kFrame);
    block = playedAny({SoundBank::kBlock1, SoundBank::kBlock2});
    staminaDrop = before - blueStats.Stamina;
  }
  ASSERT_NE(block, nullptr);
  EXPECT_FLOAT_EQ(block->volume, 1.0f);
  EXPECT_NEAR(staminaDrop, 3.0f * 4.0f, 1.0f) << "three times the jab's damage, less a step of regaining";
  EXPECT_FLOAT_EQ(blueStats.Health, 100.0f);
  EXPECT_FLOAT_EQ(cameraRig->ShakeAmount, 0.0f);
  world.tick(kFrame);
  EXPECT_NE(blue.animator->currentState().name, "HitHead");
  EXPECT_EQ(playedAny({SoundBank::kHitLight1, SoundBank::kHitLight2, SoundBank::kPain1}), nullptr);
}

}  // namespace
