/*
 * Pins down the rules that turn a fighter's intents and stamina into facing, playback speed,
 * controller parameters and movement. The tests write fields on the player's stats, step frames
 * with run, and read back the stats, the animator or the transform. The first group sets intents
 * directly; the KeyboardStep group switches on SetInput and presses buttons, so the physics step
 * fills the intents in. Many expected values are a rate times one physics step of 1/60 s, and
 * cases sit on both sides of a threshold to show which side owns the exact value.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/input/InjectionDevice.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/User_Stats.h"
#include "tests/game/fighter/FightFixture.h"

namespace {

using fighter_test::FightFixture;

// Degrees between the fighter's forward axis and the direction to a point.
float degreesOffTarget(const engine::Transform& t, glm::vec3 point) {
  // The point must differ from the fighter's position, as a zero vector has no direction to
  // normalize.
  glm::vec3 to = glm::normalize(point - t.position());
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
  return glm::degrees(std::acos(std::clamp(glm::dot(t.forward(), to), -1.0f, 1.0f)));
}

using UserStats = FightFixture;

TEST_F(UserStats, SnapsToFaceOnlyATargetFartherThanTwo) {
  struct Case {
    float distance;
    bool snaps;
  } cases[] = {{2.0f, false}, {2.01f, true}, {5.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    makePair(c.distance);
    // Turned 90 degrees away: a snap ends the frame facing the target; the physics step alone
    // closes only 1.5 x 1/60 of the turn.
    player.object->transform().setRotation(engine::eulerDegrees(0, 90, 0));
    run();
    // Without a snap the 90 degrees shrink by 2.25 to 87.75, so the bounds 0.01 and 80 tell the
    // two outcomes apart clearly.
    const float off = degreesOffTarget(player.object->transform(), opponent.object->transform().position());
    if (c.snaps)
      EXPECT_LT(off, 0.01f);
    else
      EXPECT_GT(off, 80.0f);
  }
}

TEST_F(UserStats, SnapFacesTheTargetWithItsHeightWhileRetargetingStaysLevel) {
  makePair(3.0f);
  opponent.object->transform().setPosition({0.0f, 1.0f, 3.0f});
  run();
  // The snap points straight at the raised target.
  EXPECT_LT(degreesOffTarget(player.object->transform(), {0.0f, 1.0f, 3.0f}), 0.05f);

  // Within 2 units the physics step turns toward a level look point instead, by 1.5/s.
  makePair(1.5f);
  // The height counts toward the distance: the square root of 1.5² + 1² is about 1.8, still within
  // 2, so no snap hides the slow turn.
  opponent.object->transform().setPosition({1.5f, 1.0f, 0.0f});  // 90 degrees to the right
  run();
  const glm::vec3 fwd = player.object->transform().forward();
  EXPECT_NEAR(fwd.y, 0.0f, 1e-5f);
  // Yaw measured from +z toward +x, so a turn to the right is positive; one step should give 2.25
  // degrees.
  const float turned = glm::degrees(std::atan2(fwd.x, fwd.z));
  EXPECT_NEAR(turned, 90.0f * 1.5f / 60.0f, 0.05f);
}

TEST_F(UserStats, PlaybackSpeedFollowsStamina) {
  // Each band includes its lower bound: 9.99 plays at 0.65 and 10 at 0.7. Values below zero and
  // far above 60 stay in the end bands.
  struct Case {
    float stamina;
    float speed;
  } cases[] = {{-5.0f, 0.65f}, {9.99f, 0.65f}, {10.0f, 0.7f}, {19.99f, 0.7f}, {20.0f, 0.9f},
               {39.99f, 0.9f}, {40.0f, 1.0f},  {59.99f, 1.0f}, {60.0f, 1.2f}, {150.0f, 1.2f}};
  makePair(1.5f);
  for (const Case& c : cases) {
    player.stats->Stamina = c.stamina;
    run();
    EXPECT_FLOAT_EQ(player.anim->speed, c.speed) << "stamina " << c.stamina;
  }
}

TEST_F(UserStats, PushesIntentsIntoTheController) {
  // Speed goes to X and Dir to Y. They differ in size and sign, so a swap would show, and inverted
  // control negates both.
  struct Case {
    bool inverted;
    float speed, dir;
    float x, y;
  } cases[] = {{false, 0.5f, -1.0f, 0.5f, -1.0f}, {true, 0.5f, -1.0f, -0.5f, 1.0f}};
  makePair(1.5f);
  for (const Case& c : cases) {
    player.stats->InvertedControl = c.inverted;
    player.stats->Speed = c.speed;
    player.stats->Dir = c.dir;
    player.stats->Block = true;
    player.stats->styleID = 3;
    run();
    EXPECT_FLOAT_EQ(player.anim->getFloat("X"), c.x);
    EXPECT_FLOAT_EQ(player.anim->getFloat("Y"), c.y);
    EXPECT_TRUE(player.anim->getBool("Block"));
    EXPECT_FLOAT_EQ(player.anim->getFloat("Style"), 3.0f);
  }
}

TEST_F(UserStats, DodgeReachesTheControllerOnlyInLocomotion) {
  makePair(1.5f);
  knockInto(player, 0, "Flinch");
  player.stats->Dodge = true;
  run();
  EXPECT_FALSE(player.anim->getBool("Dodge"));
  EXPECT_NE(player.stats->actionID, 2);

  // Dodge is still set from above, so the refused intent gets through once the flinch is over,
  // without a new request.
  ASSERT_TRUE(runUntilState(player, "Locomotion"));
  run();
  EXPECT_TRUE(player.anim->getBool("Dodge"));
  EXPECT_EQ(player.stats->actionID, 2);
}

// The stamina rate is seen as the regain over one physics step (1/60 s) at rest.
TEST_F(UserStats, StaminaRateFollowsTheLastAction) {
  // A punch is rated by its damage: above 3 gives 35, above 2 gives 20, otherwise 5. A kick in the
  // same frame overrides the punch, and a dodge overrides the punch's rate with 10.
  struct Case {
    const char* what;
    float damage;
    bool punch, kick, dodge;
    int actionID;
    float rate;
  } cases[] = {
      {"fresh fighter", 5.0f, false, false, false, 0, 35.0f},
      {"punch, damage 3.01", 3.01f, true, false, false, 0, 35.0f},
      {"punch, damage 3", 3.0f, true, false, false, 0, 20.0f},
      {"punch, damage 2.01", 2.01f, true, false, false, 0, 20.0f},
      {"punch, damage 2", 2.0f, true, false, false, 0, 5.0f},
      {"punch and kick in one frame", 2.0f, true, true, false, 1, 35.0f},
      {"dodge wins over a punch", 5.0f, true, false, true, 2, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makePair(1.5f);
    player.stats->SetStamina = true;
    player.stats->Stamina = 50.0f;
    player.hit->Damage = c.damage;
    player.stats->Punch = c.punch;
    player.stats->Kick = c.kick;
    player.stats->Dodge = c.dodge;
    run();  // the controller takes the action; the rate is set for the next physics step
    EXPECT_EQ(player.stats->actionID, c.actionID);
    // Lowered so that the measured step starts no second action; the rate already chosen stays.
    player.stats->Punch = player.stats->Kick = player.stats->Dodge = false;
    const float before = player.stats->Stamina;
    run();
    // Stamina falls during an attack and rises at rest, so only the size of the change is
    // compared: at rate 20 it is 0.333.
    EXPECT_NEAR(std::fabs(player.stats->Stamina - before), c.rate / 60.0f, 1e-4f);
  }
}

TEST_F(UserStats, RateStaysAtTheDodgeRateAfterTheDodgeEnds) {
  makePair(1.5f);
  player.stats->SetStamina = true;
  player.stats->Stamina = 50.0f;
  player.stats->Dodge = true;
  run();
  player.stats->Dodge = false;
  ASSERT_TRUE(runUntilState(player, "Locomotion"));
  // Back at rest for some frames, the regain is still 10/60, about 0.167, and not the fresh
  // fighter's 0.583.
  run(3);
  const float before = player.stats->Stamina;
  run();
  EXPECT_NEAR(player.stats->Stamina - before, 10.0f / 60.0f, 1e-4f);
}

TEST_F(UserStats, StaminaStopsBeyondItsBoundsWithoutClamping) {
  // At rest and above Health: no regain.
  makePair(1.5f);
  player.stats->SetStamina = true;
  player.stats->Health = 50.0f;
  player.stats->Stamina = 60.0f;
  run(10);
  EXPECT_FLOAT_EQ(player.stats->Stamina, 60.0f);

  // Just below Health: one step past it, then no more.
  player.stats->Stamina = 49.9f;
  run(10);
  // The bound is tested before the step is added: 49.9 is below 50, so it grows to about 50.48,
  // and the nine later frames add nothing.
  EXPECT_NEAR(player.stats->Stamina, 49.9f + 35.0f / 60.0f, 1e-4f);

  // Attacking from exactly 0: one step below 0, then no more.
  makePair(1.5f);
  player.stats->SetStamina = true;
  player.stats->Stamina = 0.0f;
  player.stats->Punch = true;
  run();
  player.stats->Punch = false;
  run(10);
  // The fighter must still be attacking here; at rest, stamina would be regained and the value
  // below would prove nothing.
  ASSERT_NE(player.anim->getFloat("Attacking"), 0.0f);
  EXPECT_NEAR(player.stats->Stamina, -35.0f / 60.0f, 1e-4f);
}

TEST_F(UserStats, WithoutSetStaminaOnlyBlowsChangeStamina) {
  makePair(0.9f);
  player.stats->Stamina = 50.0f;
  player.stats->Punch = true;
  // With SetStamina on, a third of a second of attacking at rate 35 could cost over 11 points.
  run(20);
  EXPECT_FLOAT_EQ(player.stats->Stamina, 50.0f);
  player.stats->Block = true;
  opponent.hit->HitReact(0);  // a blocked blow of damage 5
  EXPECT_FLOAT_EQ(player.stats->Stamina, 35.0f);
}

// ---------------------------------------------------------------- the keyboard step

class KeyboardStep : public FightFixture {
 protected:
  void SetUp() override {
    makePair(1.5f);
    player.stats->SetInput = true;
  }
  // Remembers the button so that a test can release whatever its case held before the next case
  // begins.
  void press(const char* button) {
    keys->press(button);
    held_.push_back(button);
  }
  std::vector<const char*> held_;
};

TEST_F(KeyboardStep, StaminaAboveTenIsNeededToBlockPunchOrKick) {
  struct Case {
    float stamina;
    bool holdBlock, punch, kick;
    bool block, punched, kicked;
  } cases[] = {
      {10.0f, true, false, true, false, false, false},
      {10.0f, false, true, false, false, false, false},
      {10.01f, true, false, true, true, false, true},   // blocking does not prevent a kick
      {10.01f, true, true, false, true, false, false},  // but it does prevent a punch
      {10.01f, false, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamina);
    player.stats->Stamina = c.stamina;
    if (c.holdBlock) press("Block");
    if (c.punch) press("Punch");
    if (c.kick) press("Kick");
    run();
    EXPECT_EQ(player.stats->Block, c.block);
    EXPECT_EQ(player.stats->Punch, c.punched);
    EXPECT_EQ(player.stats->Kick, c.kicked);
    for (const char* b : held_) keys->release(b);
    held_.clear();
    // The cases share one fighter, so this frame lets the releases be read, and the wait below
    // ends any kick or punch that would spill into the next case.
    run();
    ASSERT_TRUE(runUntilState(player, "Locomotion"));
  }
}

TEST_F(KeyboardStep, AttackingExactlyOneRefusesANewAttack) {
  struct Case {
    float attacking;
    bool accepted;
  } cases[] = {{0.0f, true}, {0.5f, true}, {0.999f, true}, {1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attacking);
    // The physics step reads what the controller holds before this frame's animation step.
    player.anim->setFloat("Attacking", c.attacking);
    press("Kick");
    run();
    EXPECT_EQ(player.stats->Kick, c.accepted);
    if (c.accepted) {
      EXPECT_GE(player.stats->styleID, 0);
      EXPECT_LT(player.stats->styleID, 5);
    }
    for (const char* b : held_) keys->release(b);
    held_.clear();
    run();
    ASSERT_TRUE(runUntilState(player, "Locomotion"));
  }
}

// Holding Block would normally prevent the punch, but outside Locomotion the guard is not up, so
// the punch goes through.
TEST_F(KeyboardStep, OutsideLocomotionDodgeAndBlockAreOffButPunchesAreRead) {
  knockInto(player, 0, "Flinch");
  press("Block");
  press("Dodge");
  press("Punch");
  run();
  EXPECT_FALSE(player.stats->Block);
  EXPECT_FALSE(player.stats->Dodge);
  EXPECT_TRUE(player.stats->Punch);
}

TEST_F(KeyboardStep, APressIsSeenOnceEvenInAFrameWithoutAPhysicsStep) {
  press("Punch");
  run(1, 0.004f);  // too short for a physics step
  EXPECT_FALSE(player.stats->Punch);
  run();  // the next physics step still sees the press
  EXPECT_TRUE(player.stats->Punch);
  // The button is still held, yet the press was used up by the step before, so the punch is not
  // repeated.
  run();
  EXPECT_FALSE(player.stats->Punch);
}

TEST_F(KeyboardStep, WithBlockToggleOnePressRaisesTheGuardAndTheNextLowersIt) {
  player.stats->BlockToggle = true;
  // Presses for one frame of the given length, then runs three more with the button up, so what is
  // checked afterwards is the remembered guard and not the held button.
  auto tap = [&](float frameSeconds) {
    keys->press("Block");
    run(1, frameSeconds);
    keys->release("Block");
    run(3);
  };
  tap(2.5f * kFrame);  // one press seen by both physics steps of a long frame
  EXPECT_TRUE(player.stats->Block) << "up after the button is let go";
  player.stats->Stamina = 10.0f;
  run();
  EXPECT_FALSE(player.stats->Block) << "too tired to guard";
  player.stats->Stamina = 10.01f;
  // The toggle survives the tired spell: no new press is needed once stamina is above 10 again.
  run();
  EXPECT_TRUE(player.stats->Block) << "back up with the stamina";
  tap(kFrame);
  EXPECT_FALSE(player.stats->Block);
  player.stats->BlockToggle = false;
  tap(kFrame);
  EXPECT_FALSE(player.stats->Block) << "held, the guard drops with the button";
}

TEST_F(KeyboardStep, VerticalAxisSteersSidewaysNegated) {
  keys->holdAxis("Vertical", 1.0f);
  run(30);  // past the axis smoothing
  // The vertical axis lands in Speed with its sign flipped; inverted control then flips it once
  // more on the way to X.
  EXPECT_FLOAT_EQ(player.stats->Speed, -1.0f);
  EXPECT_FLOAT_EQ(player.anim->getFloat("X"), -1.0f);
  player.stats->InvertedControl = true;
  run();
  EXPECT_FLOAT_EQ(player.anim->getFloat("X"), 1.0f);
}

TEST_F(KeyboardStep, KeepsItsDistanceAndCreepsForwardOnlyWhileAttacking) {
  // The creep speed grows with stamina: 0.2 below 40, 0.4 from 40 and 0.6 from 80 units per
  // second, so the first creeping case moves about 0.0033 in its step.
  struct Case {
    float distance;
    float attacking;
    float stamina;
    float moved;  // along the fighter's forward axis, in one physics step
  } cases[] = {
      {0.5f, 0.0f, 100.0f, -1.0f / 60.0f},  // too close: back off at 1 unit/s
      {0.8f, 1.0f, 100.0f, 0.0f},           // exactly DistanceToStay: neither
      {1.5f, 0.0f, 100.0f, 0.0f},           // farther, not attacking
      {1.5f, 0.5f, 39.99f, 0.2f / 60.0f},
      {1.5f, 0.5f, 40.0f, 0.4f / 60.0f},
      {1.5f, 0.5f, 79.99f, 0.4f / 60.0f},
      {1.5f, 0.5f, 80.0f, 0.6f / 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " " << c.attacking << " " << c.stamina);
    makePair(c.distance);
    // Has to be set again after makePair, since SetUp's setting was made on the earlier pair.
    player.stats->SetInput = true;
    player.stats->Stamina = c.stamina;
    player.anim->setFloat("Attacking", c.attacking);
    run();
    EXPECT_NEAR(player.object->transform().position().z, c.moved, 1e-6f);
    EXPECT_NEAR(player.object->transform().position().x, 0.0f, 1e-6f);
  }
}

}  // namespace
