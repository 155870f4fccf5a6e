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
#include "game/content/Bout.h"
#include "game/sound/SoundBank.h"
#include "game/fighter/User_Stats.h"

namespace {

using game::SoundBank;

class PunchTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  PunchTest() {
    mixer = &world.addSystem(std::make_unique<engine::Mixer>(world));
    world.log().setStderr(false);
    game::BoutOptions o;
    o.red = o.blue = game::Corner::Still;
    o.startDistance = game::FighterRigBuilder::kFightingDistance;
    o.redLook = 11;  // both 1.77 m tall, so the lunge is the content's own
    o.blueLook = 11 - 1;
    bout = game::Bout::build(world, content_test::content(), o);
    world.tick(kFrame);
  }
  const engine::VoiceRecord* played(std::string_view clip, std::size_t from = 0) const {
    const auto& h = mixer->history();
    for (std::size_t i = from; i < h.size(); ++i)
      if (h[i].clipName == clip) return &h[i];
    return nullptr;
  }
  const engine::VoiceRecord* playedAny(std::initializer_list<std::string_view> clips) const {
    for (auto c : clips)
      if (auto* r = played(c)) return r;
    return nullptr;
  }

  engine::World world;
  engine::Mixer* mixer = nullptr;
  game::Bout bout;
};

TEST_F(PunchTest, ALandedJabHurtsStaggersSoundsAndShakes) {
  game::User_Stats& red = *bout.red.stats;
  game::User_Stats& blue = *bout.blue.stats;
  red.Punch = true;
  world.tick(kFrame);
  EXPECT_TRUE(bout.red.animator->getBool("Punch"));
  red.Punch = false;

  std::optional<glm::vec3> redAtImpact;
  for (int i = 0; i < 40 && !redAtImpact; ++i) {
    const glm::vec3 before = bout.red.fighter->transform().position();
    world.tick(kFrame);
    if (blue.Health < 100.0f) redAtImpact = before;
  }
  ASSERT_TRUE(redAtImpact) << "the jab never landed";
  EXPECT_FLOAT_EQ(blue.Health, 100.0f - 4.0f);
  EXPECT_FLOAT_EQ(red.Health, 100.0f);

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

  EXPECT_FLOAT_EQ(bout.cameraRig->ShakeAmount, 0.02f);
  EXPECT_GT(bout.cameraRig->ShakeTimer, 0.0f);

  world.tick(kFrame);
  world.tick(kFrame);
  EXPECT_EQ(bout.blue.animator->currentState().name, "HitHead");
  const engine::VoiceRecord* pain = played(SoundBank::kPain1);
  ASSERT_NE(pain, nullptr);
  EXPECT_LT(glm::distance(*pain->position, bout.blue.fighter->transform().position()), 0.1f) << "the cry comes from the struck";
}

TEST_F(PunchTest, AJabOnAGuardCostsStaminaOnly) {
  game::User_Stats& red = *bout.red.stats;
  game::User_Stats& blue = *bout.blue.stats;
  blue.Block = true;
  red.Punch = true;
  world.tick(kFrame);
  red.Punch = false;
  const engine::VoiceRecord* block = nullptr;
  float staminaDrop = 0.0f;
  for (int i = 0; i < 40 && !block; ++i) {
    const float before = blue.Stamina;
    world.tick(kFrame);
    block = playedAny({SoundBank::kBlock1, SoundBank::kBlock2});
    staminaDrop = before - blue.Stamina;
  }
  ASSERT_NE(block, nullptr);
  EXPECT_FLOAT_EQ(block->volume, 1.0f);
  EXPECT_NEAR(staminaDrop, 3.0f * 4.0f, 1.0f) << "three times the jab's damage, less a step of regaining";
  EXPECT_FLOAT_EQ(blue.Health, 100.0f);
  EXPECT_FLOAT_EQ(bout.cameraRig->ShakeAmount, 0.0f);
  world.tick(kFrame);
  EXPECT_NE(bout.blue.animator->currentState().name, "HitHead");
  EXPECT_EQ(playedAny({SoundBank::kHitLight1, SoundBank::kHitLight2, SoundBank::kPain1}), nullptr);
}

}  // namespace
