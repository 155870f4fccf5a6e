#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/ai/AIControlInput.h"
#include "game/fighter/User_StateModifier.h"
#include "game/fighter/User_Stats.h"
#include "tests/game/fighter/FightFixture.h"

namespace {

using fighter_test::FightFixture;

// The opponent is the computer; the player stands still and is moved and flagged by hand.
class AIControlInputTest : public FightFixture {
 protected:
  void place(float distance) {
    makePair(distance, true);
    ai = opponent.object->getComponent<game::AIControlInput>();
    ai->enabled = true;
  }
  game::User_Stats& me() { return *opponent.stats; }
  game::User_Stats& them() { return *player.stats; }
  // The AI's first frame sees the balance ratio 0 and backs off; later ones use the real one.
  void settle() { run(); }
  game::AIControlInput* ai = nullptr;
};

TEST_F(AIControlInputTest, BandsFollowTheSquaredDistanceWithTheEdgesInTheFightingBand) {
  enum Band { Far, Fight, BackOffDodging, BackOff };
  struct Case {
    float distance;
    Band band;
  } cases[] = {{2.51f, Far},           {2.5f, Fight},   {2.0f, Fight},
               {1.99f, BackOffDodging}, {0.5f, BackOffDodging}, {0.49f, BackOff}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    place(c.distance);
    me().Speed = 0.7f;
    me().Punch = me().Kick = me().Block = true;
    run();  // first frame: ratio 0, so the fighting band backs off with a dodge, Speed kept
    switch (c.band) {
      case Far:
        EXPECT_EQ(me().Speed, 0.0f);
        EXPECT_EQ(me().Dir, 1.0f);
        EXPECT_FALSE(me().Dodge);
        break;
      case Fight:
        EXPECT_EQ(me().Speed, 0.7f);
        EXPECT_EQ(me().Dir, -1.0f);
        EXPECT_TRUE(me().Dodge);
        break;
      case BackOffDodging:
      case BackOff:
        EXPECT_EQ(me().Speed, 0.0f);
        EXPECT_EQ(me().Dir, -1.0f);
        EXPECT_EQ(me().Dodge, c.band == BackOffDodging);
        break;
    }
    EXPECT_FALSE(me().Punch || me().Kick || me().Block);
  }
}

TEST_F(AIControlInputTest, FromTheSecondFrameAFitFighterAttacksInTheBand) {
  place(2.2f);
  run(2);
  EXPECT_TRUE(me().Punch);
  EXPECT_FALSE(me().Kick || me().Block || me().Dodge);
  EXPECT_EQ(me().Speed, 0.0f);  // no RegainAttack yet: DirDecision is 0
  EXPECT_EQ(me().Dir, 0.0f);
}

TEST_F(AIControlInputTest, ZeroStaminaCountsAsFitFromAfar) {
  place(4.0f);
  me().Stamina = 0.0f;
  run();
  EXPECT_EQ(me().Dir, 1.0f);  // Health / 0 is +infinity
  // The ratio is now 0, so in the band it backs off.
  opponent.rig->transform().setPosition({0.0f, 0.0f, 2.2f});
  run();
  EXPECT_EQ(me().Dir, -1.0f);
  EXPECT_TRUE(me().Dodge);
}

TEST_F(AIControlInputTest, ReactsToTheOpponentsPunchAndKick) {
  struct Case {
    bool punch, kick;
    float speed, dir;
    bool dodge;
  } cases[] = {{true, false, -1.0f, 0.0f, false}, {false, true, 0.0f, -1.0f, true}, {true, true, 0.0f, -1.0f, true}};
  for (const Case& c : cases) {
    place(2.2f);
    settle();
    them().Punch = c.punch;
    them().Kick = c.kick;
    run();  // it sees the intents as they stood at the end of the last frame
    me().Punch = true;
    run();
    EXPECT_EQ(me().Speed, c.speed);
    EXPECT_EQ(me().Dir, c.dir);
    EXPECT_EQ(me().Dodge, c.dodge);
    EXPECT_TRUE(me().Punch);  // its own actions are left as they were
  }
}

TEST_F(AIControlInputTest, SeesTheOpponentAsItStoodAtTheEndOfTheLastFrameWhoeverStepsFirst) {
  // Which fighter's frame step runs first must not matter: a punch set before the frame, as the
  // fighter created first would set it, is seen in the next one, not at once.
  place(2.2f);
  settle();
  run();
  them().Punch = true;
  run();
  EXPECT_NE(me().Speed, -1.0f) << "no sidestep from a punch set during this frame";
  run();
  EXPECT_EQ(me().Speed, -1.0f);
  EXPECT_EQ(me().Dir, 0.0f);
}

TEST_F(AIControlInputTest, AttacksOnARandomCoolDownBetweenItsBounds) {
  struct Case {
    float punchDelayTime;
    float health;  // 15 or less: kicks only
    float lo, hi;  // seconds
  } cases[] = {{0.3f, 100.0f, 0.3f, 0.55f}, {0.8f, 100.0f, 0.55f, 0.8f}, {0.3f, 15.0f, 0.3f, 0.55f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.punchDelayTime << " " << c.health);
    place(2.2f);
    ai->PunchDelayTime = c.punchDelayTime;
    me().Health = me().Stamina = c.health;
    const bool kicks = c.health <= 15.0f;
    std::vector<int> at;
    for (int i = 0; i < 600; ++i) {
      run();
      EXPECT_FALSE(kicks ? me().Punch : me().Kick);
      if (kicks ? me().Kick : me().Punch) at.push_back(i);
    }
    ASSERT_GE(at.size(), 5u);
    for (std::size_t i = 1; i < at.size(); ++i) {
      // A due call fires in the frame after the one that requested it at the earliest, and
      // the next frame's Attack sees the latch clear.
      const float gap = static_cast<float>(at[i] - at[i - 1]) / 60.0f;
      EXPECT_GE(gap, c.lo + 2.0f / 60.0f - 1e-4f);
      EXPECT_LE(gap, c.hi + 3.0f / 60.0f + 1e-4f);
    }
  }
}

TEST_F(AIControlInputTest, AfterEachCoolDownItStandsOrStepsBackDiagonally) {
  place(2.2f);
  bool sawStill = false, sawDiagonal = false;
  for (int i = 0; i < 600; ++i) {
    run();
    if (i == 0) continue;  // the first frame backs off: ratio 0
    ASSERT_EQ(me().Speed, me().Dir) << "frame " << i;
    ASSERT_TRUE(me().Dir == 0.0f || me().Dir == -1.0f) << "frame " << i;
    (me().Dir == 0.0f ? sawStill : sawDiagonal) = true;
  }
  EXPECT_TRUE(sawStill && sawDiagonal);
}

TEST_F(AIControlInputTest, AnAttackingOpponentThatGuardsMakesItDropEverythingAndReset) {
  place(2.2f);
  settle();
  them().Block = true;
  run();  // seen from the next frame on
  knockInto(opponent, 0, "Flinch");  // somewhere "Reset" leads back from at once
  player.anim->setFloat("Attacking", 0.5f);  // read in the AI's frame, before animation
  me().Kick = me().Punch = me().Block = true;
  run();
  EXPECT_FALSE(me().Kick || me().Punch || me().Block);
  EXPECT_TRUE(opponent.anim->currentState().isName("Locomotion"));
}

TEST_F(AIControlInputTest, AGuardingIdleOpponentGetsAKick) {
  place(2.2f);
  them().Dodge = true;  // seen from the next frame on
  settle();
  run();
  EXPECT_TRUE(me().Kick);
  EXPECT_FALSE(me().Punch || me().Block);
}

// The block draw is the first random integer of a fresh world: nothing else draws before it.
TEST_F(AIControlInputTest, BlocksAnAttackingOpponentByTheDrawMadeWhileItWasIdle) {
  int blocked = 0, open = 0;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    place(2.2f);
    world.random().reseed(seed);
    engine::Random stream(seed);
    stream.rangeInt(0, 5);  // the jab's style comes first
    const int draw = stream.rangeInt(0, 5);
    run(2);  // ratio 0 first; then it punches and draws while the opponent is idle
    ASSERT_TRUE(me().Punch);
    me().Punch = false;  // no jab of its own, so its "Attacking" stays 0
    // Keep it from attacking while its jab plays out: a punching opponent gets a sidestep.
    them().Punch = true;
    ASSERT_TRUE(runUntilState(opponent, "Locomotion", 60));
    run(30);
    them().Punch = false;
    run();  // the punch it saw last still gets its sidestep
    player.anim->setFloat("Attacking", 1.0f);
    run();
    EXPECT_EQ(me().Block, draw >= 2);
    (me().Block ? blocked : open)++;
  }
  EXPECT_GT(blocked, 0);
  EXPECT_GT(open, 0);
}

// Each time the opponent is idle again the draw is made afresh: in one fight, attack after
// attack, the fighter sometimes blocks and sometimes does not.
TEST_F(AIControlInputTest, TheBlockDrawIsMadeAgainAfterEveryAttack) {
  place(2.2f);
  world.random().reseed(3);
  int blocked = 0, open = 0;
  for (int attack = 0; attack < 16; ++attack) {
    SCOPED_TRACE(attack);
    player.anim->setFloat("Attacking", 0.0f);
    run(40);  // idle: it draws
    me().Punch = false;
    player.anim->setFloat("Attacking", 1.0f);
    run();
    (me().Block ? blocked : open)++;
  }
  EXPECT_GT(blocked, 0);
  EXPECT_GT(open, 0);
}

TEST_F(AIControlInputTest, ATiredFighterNeverBlocks) {
  for (float stamina : {10.0f, 30.0f}) {  // ratios 0.1 and 0.3
    SCOPED_TRACE(stamina);
    place(2.2f);
    me().Stamina = stamina;
    run(2);
    player.anim->setFloat("Attacking", 1.0f);
    run();
    EXPECT_FALSE(me().Block);
    EXPECT_EQ(me().Dir, -1.0f);
    EXPECT_TRUE(me().Dodge);
  }
}

TEST_F(AIControlInputTest, TurnsTowardItsOpponentAtFiveTimesTheFrameTime) {
  place(2.2f);
  // Only the AI turns: the record's own turning is switched off (its fields still serve).
  opponent.stats->enabled = false;
  opponent.rig->transform().setRotation(engine::eulerDegrees(0, 90, 0));  // facing +X
  run();
  // From yaw 90 toward yaw 180 by a normalised blend of weight 5/60: 2 atan(t sin45 /
  // (1 - t + t cos45)) = 6.91 degrees.
  const glm::vec3 fwd = opponent.object->transform().forward();
  EXPECT_NEAR(fwd.y, 0.0f, 1e-5f);
  EXPECT_NEAR(glm::degrees(std::atan2(fwd.x, fwd.z)), 96.91f, 0.02f);
}

TEST_F(AIControlInputTest, ADownedOrBusyFighterWritesNoIntents) {
  place(2.2f);
  settle();
  me().Health = 0.0f;
  opponent.swap->enabled = false;
  me().Dir = 0.5f;
  run(5);
  EXPECT_EQ(me().Dir, 0.5f);

  place(2.2f);
  settle();
  knockInto(opponent, 1, "Fall");  // its clip holds "Busy" at 1
  me().Dir = 0.5f;
  run(5);
  EXPECT_EQ(me().Dir, 0.5f);
}

}  // namespace
