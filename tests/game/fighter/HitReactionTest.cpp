/*
 * Tests what a blow does to its target, and what follows when health runs out: slow motion, the
 * winner's celebration and the swap of the fighter for its body. Most tests place a fresh pair
 * within reach, call the attacker's HitReact directly and compare health, stamina, new sounds and
 * camera shake with a baseline taken just before. One goes through the Punch intent and the attack
 * clip instead. Checks made straight after the call see its immediate effects, while animation
 * states, Alive and the body swap need a frame to run first.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/Mixer.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "game/camera/CameraRig.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/User_StateModifier.h"
#include "game/fighter/User_Stats.h"
#include "tests/game/fighter/FightFixture.h"

namespace {

using fighter_test::FightFixture;

class HitReactionTest : public FightFixture {
 protected:
  // The player strikes the opponent `distance` ahead, after one frame that refreshed AllowHit.
  void SetUp() override { strikeFrom(0.9f); }
  // Builds a new pair each time, so a loop over cases does not carry over health, switches or
  // animation state from the case before.
  void strikeFrom(float distance) {
    makePair(distance);
    run();
    soundsBefore = soundsPlayed();
    // A shake sets a positive time, so -1 left in place shows that none was asked for.
    cameraRig->ShakeTimer = -1.0f;
    cameraRig->ShakeAmount = 0.0f;
  }
  // Sounds started since the strike was set up: clip names and volumes.
  std::vector<std::pair<std::string, float>> newSounds() {
    std::vector<std::pair<std::string, float>> out;
    const auto& h = mixer().history();
    for (std::size_t i = soundsBefore; i < h.size(); ++i) out.emplace_back(h[i].clipName, h[i].volume);
    return out;
  }
  // Compares exactly, with no tolerance: a blow that does nothing must leave these values
  // untouched, not merely close.
  bool nothingHappened(float health = 100.0f, float stamina = 100.0f) {
    return opponent.stats->Health == health && opponent.stats->Stamina == stamina && newSounds().empty() &&
           cameraRig->ShakeTimer == -1.0f;
  }
  std::size_t soundsBefore = 0;
};

TEST_F(HitReactionTest, ReachIsStrictlyLessThanOne) {
  // The default damage is 5, so a landed blow leaves 95. At 1.0 m the blow misses and at 0.99 m it
  // lands.
  struct Case {
    float distance;
    bool lands;
  } cases[] = {{1.0f, false}, {0.99f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    strikeFrom(c.distance);
    player.hit->HitReact(0);
    EXPECT_EQ(opponent.stats->Health, c.lands ? 95.0f : 100.0f);
    EXPECT_EQ(newSounds().size(), c.lands ? 1u : 0u);
  }
}

TEST_F(HitReactionTest, UnhittableStatesAndFightersGetNothing) {
  struct Case {
    int hitId;  // puts the opponent in a state of the test controller; -1: leave it
    const char* state;
    bool alive;
    bool attackerBlocks;
  } cases[] = {
      {1, "Fall", true, false},
      {2, "GetUpSupine", true, false},
      {3, "GetUpProne", true, false},
      {-1, "Locomotion", false, false},
      {-1, "Locomotion", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    strikeFrom(0.9f);
    if (c.hitId >= 0) {
      knockInto(opponent, c.hitId, c.state);
      run();  // AllowHit follows the opponent's state in the attacker's next frame
      EXPECT_FALSE(player.hit->AllowHit);
    }
    // Taken again because the knock-down and its extra frames ran after strikeFrom recorded the
    // baseline.
    soundsBefore = soundsPlayed();
    // Set after the last frame on purpose: another frame would work Alive out again from the
    // health, which is still 100.
    opponent.stats->Alive = c.alive;
    player.stats->Block = c.attackerBlocks;
    player.hit->HitReact(0);
    EXPECT_TRUE(nothingHappened());
  }
}

TEST_F(HitReactionTest, ABlockedBlowCostsThreeTimesTheDamageInStaminaAndPlaysABlockSound) {
  opponent.stats->Block = true;
  // A marker no reaction uses. If it is still there after the blow, no reaction was chosen.
  opponent.anim->setFloat("HitID", -1.0f);
  player.hit->HitReact(2);
  // The default damage of 5 costs 3 * 5 = 15 stamina, which leaves 85.
  EXPECT_FLOAT_EQ(opponent.stats->Stamina, 85.0f);
  EXPECT_FLOAT_EQ(opponent.stats->Health, 100.0f);
  ASSERT_EQ(newSounds().size(), 1u);
  EXPECT_EQ(newSounds()[0], std::make_pair(std::string("block1"), 1.0f));
  // The sound is placed at the attacker, not at the fighter who blocks.
  EXPECT_EQ(mixer().history().newest().position, player.object->transform().position());
  EXPECT_EQ(cameraRig->ShakeTimer, -1.0f);
  EXPECT_FLOAT_EQ(opponent.anim->getFloat("HitID"), -1.0f);
  // Three frames give a reaction that was wrongly triggered time to show as a change of state.
  run(3);
  EXPECT_TRUE(opponent.anim->currentState().isName("Locomotion"));
}

TEST_F(HitReactionTest, SoundAndShakeFollowTheDamage) {
  // The boundary belongs to the light side: 5 is a light blow with one sound, while 5.01 adds the
  // boom ahead of the hit sound, plays both at full volume and shakes harder and longer.
  struct Case {
    float damage;
    std::vector<std::string> clips;
    float volume;
    float shakePower, shakeSeconds;
  } cases[] = {
      {5.0f, {"hit"}, 0.7f, 0.02f, 0.6f},
      {5.01f, {"boom", "hit"}, 1.0f, 0.03f, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    strikeFrom(0.9f);
    player.hit->Damage = c.damage;
    player.hit->HitReact(0);
    EXPECT_FLOAT_EQ(opponent.stats->Health, 100.0f - c.damage);
    const auto sounds = newSounds();
    ASSERT_EQ(sounds.size(), c.clips.size());
    for (std::size_t i = 0; i < sounds.size(); ++i) {
      EXPECT_EQ(sounds[i].first.substr(0, c.clips[i].size()), c.clips[i]);  // "hit1" or "hit2"
      EXPECT_FLOAT_EQ(sounds[i].second, c.volume);
    }
    EXPECT_FLOAT_EQ(cameraRig->ShakeAmount, c.shakePower);
    // The full time can be compared because no frame has run since the blow to count it down.
    EXPECT_FLOAT_EQ(cameraRig->ShakeTimer, c.shakeSeconds);
  }
}

TEST_F(HitReactionTest, ALandedBlowStartsTheHitReactionUnlessTheTargetIsAttacking) {
  struct Case {
    float targetAttacking;
    // A target with Attacking at 0.3 still loses its 5 health but keeps its own move: HitID stays
    // at the marker and Flinch is not entered.
    bool reacts;
  } cases[] = {{0.0f, true}, {0.3f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetAttacking);
    strikeFrom(0.9f);
    opponent.anim->setFloat("HitID", -1.0f);
    opponent.anim->setFloat("Attacking", c.targetAttacking);
    player.hit->HitReact(0);
    EXPECT_FLOAT_EQ(opponent.stats->Health, 95.0f);
    EXPECT_FLOAT_EQ(opponent.anim->getFloat("HitID"), c.reacts ? 0.0f : -1.0f);
    run();
    EXPECT_EQ(opponent.anim->currentState().isName("Flinch"), c.reacts);
  }
}

TEST_F(HitReactionTest, OnlineBlowsChangeNoHealthOrStaminaButStillReact) {
  player.hit->Online = true;
  // Reaction 1 leads to the state "Fall" in the test controller, so the number passed to the blow
  // can be seen in the state reached.
  player.hit->HitReact(1);
  EXPECT_FLOAT_EQ(opponent.stats->Health, 100.0f);
  EXPECT_EQ(newSounds().size(), 1u);
  EXPECT_FLOAT_EQ(cameraRig->ShakeTimer, 0.6f);
  run();
  EXPECT_TRUE(opponent.anim->currentState().isName("Fall"));

  // The first blow put the opponent on the floor, where it cannot be hit, so the guard is tried on
  // a new pair. The new attacker's Online has to be set again.
  strikeFrom(0.9f);
  player.hit->Online = true;
  opponent.stats->Block = true;
  player.hit->HitReact(0);
  EXPECT_FLOAT_EQ(opponent.stats->Stamina, 100.0f);
  EXPECT_EQ(newSounds().size(), 1u);
}

TEST_F(HitReactionTest, AliveFollowsHealthAboveZero) {
  struct Case {
    float health;
    bool alive;
  } cases[] = {{0.01f, true}, {0.0f, false}, {-3.0f, false}};
  for (const Case& c : cases) {
    opponent.stats->Health = c.health;
    // Starts from the opposite of the expected answer, so the check passes only if the frame
    // really wrote Alive.
    opponent.stats->Alive = !c.alive;
    // The body swap would hide a fighter that is down; keep it shown to see Alive.
    opponent.swap->enabled = false;
    run();
    EXPECT_EQ(opponent.stats->Alive, c.alive) << c.health;
  }
}

TEST_F(HitReactionTest, SetDamageLogsTheBalanceRatio) {
  struct Case {
    float health, stamina;
    const char* line;
  } cases[] = {{50, 100, "0.5"}, {100, 50, "0.5"}, {100, 100, "1"}, {0, 0, "NaN"}, {80, -8, "-0.1"}};
  // The expected lines fit the smaller value divided by the larger, whichever of the two it is: 50
  // / 100 gives 0.5 both ways round and -8 / 80 gives -0.1. With both at zero there is no ratio,
  // and the line reads NaN.
  for (const Case& c : cases) {
    player.stats->Health = c.health;
    player.stats->Stamina = c.stamina;
    const std::size_t before = logLines().size();
    player.hit->SetDamage(7.0f);
    // Exactly one line per call, so the last line read below is the one this call wrote.
    ASSERT_EQ(logLines().size(), before + 1);
    EXPECT_EQ(logLines().back(), c.line);
    EXPECT_FLOAT_EQ(player.hit->Damage, 7.0f);
  }
}

TEST_F(HitReactionTest, KnockOutRunsInSlowMotionUntilTheWinnerCelebrates) {
  // The switch that counts is the one on the fighter who falls, not on the one who strikes.
  opponent.hit->SlowmotionKO = true;
  // Less than the default damage of 5, so one blow takes the health to -1.
  opponent.stats->Health = 4.0f;
  player.hit->HitReact(0);
  run();
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
  EXPECT_FALSE(opponent.object->activeSelf());  // swapped for its body
  EXPECT_TRUE(opponent.body->activeInHierarchy());

  // 1.7 game seconds at half speed are 3.4 real seconds, 204 frames; the stop runs although
  // the fighter's object is hidden.
  run(200);
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
  EXPECT_FALSE(player.anim->getBool("Celebrate"));
  // The first frame and the 200 after it stop at 201, just short of the 204. Six more reach 207,
  // so the end of the slow motion falls inside this step.
  run(6);
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  EXPECT_TRUE(player.anim->getBool("Celebrate"));
  run();
  EXPECT_TRUE(player.anim->currentState().isName("Celebrate"));
}

TEST_F(HitReactionTest, AtFullSpeedTheKnockOutStillEndsInTheWinnersCelebration) {
  opponent.hit->SlowmotionKO = true;
  // A scale of 1 leaves the clock as it was, so the celebration alone shows that the delayed end
  // still ran.
  opponent.hit->SlowMotionScale = 1.0f;
  opponent.stats->Health = 4.0f;
  player.hit->HitReact(0);
  run();
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  // 1.7 game seconds at full speed are 102 frames.
  run(98);
  EXPECT_FALSE(player.anim->getBool("Celebrate"));
  // 99 frames have run so far, and six more make 105, past the 102.
  run(6);
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  EXPECT_TRUE(player.anim->getBool("Celebrate"));
}

TEST_F(HitReactionTest, WithoutSlowMotionAKnockOutKeepsTheClock) {
  opponent.stats->Health = 4.0f;
  player.hit->HitReact(0);
  // 300 frames are 5 s, well beyond the 1.7 s after which a knock-out with slow motion would have
  // ended.
  run(300);
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  EXPECT_FALSE(player.anim->getBool("Celebrate"));
  // Nothing may be left waiting either, so a later celebration is ruled out as well.
  EXPECT_EQ(world.pendingDelayedCalls(), 0u);
}

// The punch end to end: the intent, the controller's attack clip and its events, the blow.
TEST_F(HitReactionTest, APunchIntentLandsThroughTheAttackClip) {
  run();
  soundsBefore = soundsPlayed();
  player.stats->Punch = true;
  run();
  EXPECT_TRUE(player.anim->getBool("Punch"));
  EXPECT_TRUE(player.anim->currentState().isName("Jab"));
  // Cleared once the jab has begun, so the attack is not asked for again while the test waits for
  // the blow.
  player.stats->Punch = false;
  // The clip's SetDamage and HitReact events fire 0.25 s in.
  ASSERT_TRUE(runUntilState(opponent, "Flinch", 30));
  EXPECT_FLOAT_EQ(opponent.stats->Health, 95.0f);
  EXPECT_FLOAT_EQ(opponent.anim->getFloat("HitID"), 0.0f);
  // The fixture keeps the swing sounds off, so the newest sound is the hit and not the swish.
  ASSERT_FALSE(newSounds().empty());
  EXPECT_EQ(newSounds().back().first.substr(0, 3), "hit");
  EXPECT_EQ(mixer().history().newest().position, player.object->transform().position());
  EXPECT_FLOAT_EQ(cameraRig->ShakeAmount, 0.02f);
  // The light shake starts at 0.6 s, so this allows up to 0.1 s, or six frames, to have run off
  // between the blow and the check.
  EXPECT_GT(cameraRig->ShakeTimer, 0.5f);
  EXPECT_EQ(logLines().back(), "1");  // the attacker's balance ratio
}

// ---------------------------------------------------------------- the body swap

using BodySwap = FightFixture;

TEST_F(BodySwap, AnAliveFighterIsNeverTouched) {
  makePair(1.5f);
  // Lying in the state "Fall" is not enough for the swap: the fighter keeps its health, so its own
  // object stays shown.
  knockInto(opponent, 1, "Fall");
  run(20);
  EXPECT_TRUE(opponent.object->activeSelf());
  EXPECT_FALSE(opponent.body->activeSelf());
}

TEST_F(BodySwap, AFighterDownInItsFirstFrameIsReplacedWhereItFell) {
  makePair(1.5f);
  opponent.rig->transform().setPosition({0.3f, 0.0f, 1.5f});
  // The model is moved away from both the rig and the fighter's object, so a body placed at either
  // of them would be caught.
  opponent.model->transform().setLocalPosition({0.1f, 0.9f, 0.2f});
  // Turned well away from its rig's facing (the rig faces the player), so that a body keeping
  // the rig's rotation would show.
  opponent.object->transform().setLocalRotation(engine::eulerDegrees(0.0f, 40.0f, 0.0f));
  opponent.stats->Health = 0.0f;
  run();
  // The fighter turned toward its target in the physics step; the body, built beside it under
  // the rig, takes the pose the model had when the swap ran, and stays there at the scene root.
  const glm::vec3 fellAt = opponent.model->transform().position();
  const glm::quat fellFacing = opponent.model->transform().rotation();
  // These two assertions guard the test itself: if the model stood at the rig or faced the same
  // way, the comparisons below would pass even for a body that never took the model's pose.
  ASSERT_GT(glm::distance(fellAt, opponent.rig->transform().position()), 0.5f);
  // The absolute value is needed because a quaternion and its negative are the same rotation. A
  // dot below 0.9999 means the two differ by more than about 1.6 degrees.
  ASSERT_LT(std::fabs(glm::dot(fellFacing, opponent.rig->transform().rotation())), 0.9999f);
  EXPECT_FALSE(opponent.object->activeSelf());
  ASSERT_TRUE(opponent.body->activeInHierarchy());
  EXPECT_EQ(opponent.body->transform().parent(), nullptr);
  const glm::vec3 at = opponent.body->transform().position();
  EXPECT_NEAR(glm::distance(at, fellAt), 0.0f, 1e-5f);
  // Above 0.99999 the two rotations agree to within about half a degree.
  EXPECT_GT(std::fabs(glm::dot(opponent.body->transform().rotation(), fellFacing)), 0.99999f);

  // Nothing brings the fighter back.
  opponent.stats->Health = 50.0f;
  opponent.stats->Alive = true;
  run(5);
  EXPECT_FALSE(opponent.object->activeSelf());
  EXPECT_TRUE(opponent.body->activeInHierarchy());
}

}  // namespace
