/*
 * Checks how strongly and where a fighter's hands and gaze are pulled, by switching ikActive and
 * the target pointers, stepping frames with run and reading the goals the animator last gathered.
 * The weight carries over from frame to frame, so tests about falling or full weight first run 60
 * frames to bring it to 1.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/IKGoals.h"
#include "engine/core/MathUtil.h"
#include "game/fighter/IKControl.h"
#include "tests/game/fighter/FightFixture.h"

namespace {

using fighter_test::FightFixture;

// The goals the fighter's animator gathered at its last IK request.
class IKControlTest : public FightFixture {
 protected:
  void SetUp() override {
    makePair(1.5f);
    hand = &world.create("glove target");
    hand->transform().setPosition({0.2f, 1.3f, 0.7f});
    // A turned target gives the rotation check something to find: a goal left at identity would
    // fail it.
    hand->transform().setRotation(engine::eulerDegrees(0, 30, 0));
    player.ik->rightHandObj = &hand->transform();
  }
  float weight() const { return player.anim->lastIKGoals().hand(engine::IKHand::Right).positionWeight; }
  engine::GameObject* hand = nullptr;
};

TEST_F(IKControlTest, WeightRisesByTwoHundredthsPerFrameToExactlyOne) {
  player.ik->ikActive = true;
  struct Mark {
    int frame;
    float weight;
  } marks[] = {{1, 0.02f}, {10, 0.2f}, {25, 0.5f}, {51, 1.0f}, {80, 1.0f}};
  int frame = 0;
  for (const Mark& m : marks) {
    // Runs just the frames still missing (1, 9, 15, 26, 29), so each mark counts from the
    // activation.
    run(m.frame - frame);
    frame = m.frame;
    EXPECT_NEAR(weight(), m.weight, 1e-5f) << "frame " << m.frame;
  }
  // Exact, unlike the tolerance in the loop: the rise has to stop at 1, not a rounding error
  // beside it.
  EXPECT_EQ(weight(), 1.0f);
  // Frames, not seconds: the ramp goes on during a pause.
  player.ik->ikActive = false;
  world.time().timeScale = 0.0f;
  run();
  EXPECT_NEAR(weight(), 0.6f, 1e-6f);
}

TEST_F(IKControlTest, WeightFallsInThreeFramesAndStopsAtZero) {
  player.ik->ikActive = true;
  run(60);
  player.ik->ikActive = false;
  // Each frame takes off 0.4: 1 to 0.6 to 0.2, then 0 where plain subtraction would give -0.2.
  const float expected[] = {0.6f, 0.2f, 0.0f, 0.0f};
  for (float w : expected) {
    run();
    EXPECT_NEAR(weight(), w, 1e-6f);
    EXPECT_GE(weight(), 0.0f);
  }
}

TEST_F(IKControlTest, GoalsGoOnlyToSetTargetsAtTheOneWeight) {
  engine::GameObject& look = world.create("look point");
  look.transform().setPosition({0.0f, 1.6f, 1.5f});
  engine::GameObject& left = world.create("left target");
  left.transform().setPosition({-0.2f, 1.2f, 0.6f});
  player.ik->lookObj = &look.transform();
  player.ik->leftHandObj = &left.transform();
  player.ik->ikActive = true;
  run(60);

  const engine::IKGoals& g = player.anim->lastIKGoals();
  EXPECT_FLOAT_EQ(g.lookAtWeight, 0.3f);
  EXPECT_EQ(g.lookAtPosition, look.transform().position());
  for (engine::IKHand h : {engine::IKHand::Left, engine::IKHand::Right}) {
    const engine::Transform& target = h == engine::IKHand::Left ? left.transform() : hand->transform();
    EXPECT_FLOAT_EQ(g.hand(h).positionWeight, 1.0f);
    EXPECT_FLOAT_EQ(g.hand(h).rotationWeight, 1.0f);
    EXPECT_EQ(g.hand(h).position, target.position());
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::fabs(glm::dot(g.hand(h).rotation, target.rotation())), 0.99999f);
  }

  // Clearing a target releases that hand at once; the others keep theirs.
  player.ik->leftHandObj = nullptr;
  run();
  EXPECT_EQ(player.anim->lastIKGoals().hand(engine::IKHand::Left).positionWeight, 0.0f);
  EXPECT_FLOAT_EQ(weight(), 1.0f);
}

TEST_F(IKControlTest, NoTargetsAskForNothing) {
  // SetUp gave the right hand a target. With it cleared, 60 active frames must still leave the
  // goals empty.
  player.ik->rightHandObj = nullptr;
  player.ik->ikActive = true;
  run(60);
  EXPECT_TRUE(player.anim->lastIKGoals().empty());
}

}  // namespace
