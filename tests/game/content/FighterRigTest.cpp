/*
 * Builds complete fighter rigs from the real content and checks them as the fight will use them.
 * The first two tests look at structure: which object holds which component, what is hidden, and
 * how a pair is linked after both are built. The last one plays the rig through its stats record,
 * frame by frame, and compares the distance covered by two figures of different height.
 */
#include <gtest/gtest.h>

#include <set>

#include "ContentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "game/ai/AIControlInput.h"
#include "game/fighter/BlowTally.h"
#include "game/content/FighterLooks.h"
#include "game/content/FighterRig.h"
#include "game/fighter/AudioControl.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/IKControl.h"
#include "game/fighter/User_StateModifier.h"
#include "game/fighter/User_Stats.h"

namespace {

using game::FighterRigBuilder;
using game::RigOptions;

TEST(FighterRigTest, AComputerRigIsLaidOutAndLinkedAsTheFightSceneExpects) {
  engine::World world;
  engine::GameObject& cam = world.create("CameraRig");
  RigOptions o;
  // The last look of the roster, so that name and scale are checked on something other than the
  // default options.
  o.look = 14;
  o.computer = true;
  o.position = {1.0f, 0.0f, 2.0f};
  o.yawDegrees = 180.0f;
  o.userCam = &cam.transform();
  game::FighterRig rig = FighterRigBuilder(content_test::content()).build(world, o);

  // The first child of the root is the fighter, with its components on one object.
  ASSERT_EQ(rig.root->transform().child(0), &rig.fighter->transform());
  EXPECT_EQ(rig.fighter->name(), game::fighterLook(14).name) << "the director shows the fighter object's name";
  EXPECT_EQ(rig.fighter->getComponent<game::User_Stats>(), rig.stats);
  EXPECT_EQ(rig.fighter->getComponent<game::AIControlInput>(), rig.ai);
  // The list is typed as the base class so that pointers of different component types fit in one
  // loop.
  for (engine::Component* c : std::initializer_list<engine::Component*>{rig.animator, rig.stats, rig.hit, rig.swap, rig.ik, rig.audio, rig.ai, rig.tally})
    EXPECT_EQ(&c->gameObject(), rig.fighter);
  EXPECT_NEAR(glm::distance(rig.fighter->transform().position(), o.position), 0.0f, 1e-5f);
  // A look 1.8 m tall is drawn at scale 1; one of 1.62 m would get 0.9.
  EXPECT_NEAR(rig.fighter->transform().lossyScale().x, game::fighterLook(14).height / 1.8f, 1e-5f);

  // The body waits hidden, not under the fighter (which will be hidden), lying in its own controller.
  EXPECT_FALSE(rig.body->activeSelf());
  EXPECT_FALSE(rig.body->transform().isChildOf(rig.fighter->transform()));
  EXPECT_EQ(rig.swap->Deadbody, rig.body);
  EXPECT_EQ(rig.swap->Player, rig.model);
  EXPECT_EQ(rig.bodyAnimator->controller(), &content_test::content().bodyController());

  // Scene values.
  EXPECT_TRUE(rig.stats->SetStamina);
  EXPECT_EQ(rig.stats->UserCam, &cam.transform());
  EXPECT_EQ(rig.stats->CameraTracker, &rig.cameraTracker->transform());
  EXPECT_EQ(rig.stats->CineTracker, &rig.cineTracker->transform());
  EXPECT_TRUE(rig.hit->SlowmotionKO);
  EXPECT_TRUE(rig.audio->MovementSounds && rig.audio->WeaponSounds && rig.audio->PainSounds);
  EXPECT_TRUE(rig.ik->ikActive);
  EXPECT_FALSE(rig.ai->enabled) << "the round switches the AI on";
  EXPECT_FLOAT_EQ(rig.ai->DistanceToKeep, FighterRigBuilder::kFightingDistance);
  EXPECT_FLOAT_EQ(rig.ai->DistanceToMoveBack, FighterRigBuilder::kBackOffDistance);

  // Every sound slot holds a different sound of the bank.
  std::set<const engine::SoundClip*> sounds{rig.hit->HardHitBoom, rig.audio->getupSFX, rig.audio->swishSFX, rig.audio->swashSFX,
                                            rig.audio->pain1, rig.audio->pain2, rig.audio->pain3};
  for (auto* s : rig.hit->HitSFXlow) sounds.insert(s);
  for (auto* s : rig.hit->BlockSFXlow) sounds.insert(s);
  // A set would take a null slot as one more entry and could still reach the right size, so null
  // is ruled out separately.
  EXPECT_EQ(sounds.count(nullptr), 0u);
  // Seven single slots and four from the two lists. A sound used twice would count once and bring
  // the total below 11.
  EXPECT_EQ(sounds.size(), 11u);

  // The camera looks across the fighter from its right, so its right hand points at the opponent.
  const glm::vec3 camRight = rig.cameraTracker->transform().right();
  // Both vectors have length 1, so a dot product above 0.99 allows about eight degrees between
  // them.
  EXPECT_GT(glm::dot(camRight, rig.fighter->transform().forward()), 0.99f);
}

TEST(FighterRigTest, APlayerRigHasNoAIAndHiddenRigsWaitUncreated) {
  engine::World world;
  const FighterRigBuilder builder(content_test::content());
  RigOptions o;
  o.shown = false;
  game::FighterRig a = builder.build(world, o);
  EXPECT_EQ(a.ai, nullptr);
  EXPECT_EQ(a.fighter->getComponent<game::AIControlInput>(), nullptr);
  EXPECT_FALSE(a.root->activeInHierarchy());
  // A visible rig would be created by now; the tick is what shows that the hidden one waits.
  world.tick(1.0f / 60.0f);
  EXPECT_FALSE(a.stats->isCreated());

  o.shown = true;
  o.look = 3;
  game::FighterRig b = builder.build(world, o);
  // Called once for the pair, after both exist, as it sets each fighter's target to the other.
  FighterRigBuilder::linkOpponents(a, b);
  EXPECT_EQ(a.stats->Target, &b.fighter->transform());
  EXPECT_EQ(b.stats->Target, &a.fighter->transform());
  EXPECT_EQ(a.ik->lookObj, &b.headMark->transform());
  EXPECT_GT(b.headMark->transform().position().y, 1.5f) << "the gaze goes to the head, not the feet";
  // The last valid look is 14, so 15 is the first that must be refused.
  EXPECT_THROW(builder.build(world, RigOptions{15}), std::out_of_range);
}

TEST(FighterRigTest, TheShortestAndTheTallestFighterWalkAndLungeAlike) {
  // A look is cosmetic: a taller figure that stepped farther would reach farther.
  const float heights[] = {game::fighterLook(2).height, game::fighterLook(14).height};
  // Without a real difference in height the comparison at the end would prove nothing.
  ASSERT_LT(heights[0], heights[1]);
  glm::vec3 moved[2];
  for (int k = 0; k < 2; ++k) {
    // A world for each figure, so that the two runs start alike and cannot disturb each other.
    engine::World world;
    RigOptions o;
    o.look = k == 0 ? 2 : 14;
    game::FighterRig rig = FighterRigBuilder(content_test::content()).build(world, o);
    // One tick before the start is noted, so that the first frame's set-up does not count as
    // movement.
    world.tick(1.0f / 60.0f);
    const glm::vec3 start = rig.fighter->transform().position();
    rig.stats->Dir = 1.0f;  // walk forward for a second, then a jab
    for (int i = 0; i < 60; ++i) world.tick(1.0f / 60.0f);
    rig.stats->Dir = 0.0f;
    // Set for one frame only, after the walk is stopped, so that a single jab follows. The 40
    // frames after it, two thirds of a second, give the lunge time to play.
    rig.stats->Punch = true;
    world.tick(1.0f / 60.0f);
    rig.stats->Punch = false;
    for (int i = 0; i < 40; ++i) world.tick(1.0f / 60.0f);
    moved[k] = rig.fighter->transform().position() - start;
  }
  // Rules out a pass in which neither fighter moved. The line after it then allows a tenth of a
  // millimetre between the two, whole vectors compared, not just lengths.
  EXPECT_GT(glm::length(moved[0]), 0.5f);
  EXPECT_LT(glm::distance(moved[0], moved[1]), 1e-4f);
}

}  // namespace
