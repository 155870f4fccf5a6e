#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/World.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "game/feedback/HitFeedback.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/User_Stats.h"
#include "tests/game/fighter/FightFixture.h"

namespace {

using fighter_test::FightFixture;

// The player strikes the opponent 0.9 m ahead; the opponent shows what reaches it.
class HitFeedbackTest : public FightFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    makePair(0.9f);
    figure = &opponent.model->addComponent<engine::FigureRenderer>();
    sparks = &world.create("Sparks").addComponent<engine::ParticleRenderer>();
    feedback = &opponent.object->addComponent<game::HitFeedback>();
    feedback->Figure = figure;
    feedback->Sparks = sparks;
    run();
  }
  // The nearest distance from p to the opponent's bones where a blow lands or is stopped.
  float fromStruck(glm::vec3 p, bool guard) const {
    const char* a = guard ? "hand.L" : "head";
    const char* b = guard ? "hand.R" : "chest";
    return std::min(glm::distance(p, opponent.anim->boneWorldPosition(a)),
                    glm::distance(p, opponent.anim->boneWorldPosition(b)));
  }

  engine::FigureRenderer* figure = nullptr;
  engine::ParticleRenderer* sparks = nullptr;
  game::HitFeedback* feedback = nullptr;
};

// Parameter: whether the opponent blocks.
TEST_P(HitFeedbackTest, ALandedBlowFlashesAndSparksWarmAtTheContactABlockedOneSparksCoolWithoutAFlash) {
  const bool blocked = GetParam();
  opponent.stats->Block = blocked;
  player.hit->HitReact(0);

  EXPECT_EQ(figure->flash, blocked ? 0.0f : 1.0f);
  ASSERT_GE(sparks->particles.size(), 5u);
  for (const auto& p : sparks->particles) {
    // On the struck fighter's head or chest, or on its glove for a block.
    EXPECT_LT(fromStruck(p.position, blocked), 0.12f);
    if (blocked)
      EXPECT_GT(p.colour.z, p.colour.x);
    else
      EXPECT_GT(p.colour.x, p.colour.z);
  }
  // The flash fades within its time and the sparks are gone a moment later.
  run(4);
  if (!blocked) {
    EXPECT_GT(figure->flash, 0.0f);
    EXPECT_LT(figure->flash, 1.0f);
  }
  run(14);
  EXPECT_EQ(figure->flash, 0.0f);
  EXPECT_TRUE(sparks->particles.empty());
}

INSTANTIATE_TEST_SUITE_P(LandedOrBlocked, HitFeedbackTest, ::testing::Bool());

TEST_F(HitFeedbackTest, AMissNeitherFlashesNorSparks) {
  opponent.rig->transform().setPosition({0.0f, 0.0f, 1.5f});
  run();
  player.hit->HitReact(0);
  EXPECT_EQ(figure->flash, 0.0f);
  EXPECT_TRUE(sparks->particles.empty());
}

TEST_F(HitFeedbackTest, AWorldThatDrawsNothingMakesNoSparksAndFightsTheSame) {
  engine::AnimationSystem::ensure(world).evaluatePoses = false;
  player.hit->HitReact(0);
  EXPECT_TRUE(sparks->particles.empty());
  EXPECT_EQ(opponent.stats->Health, 95.0f);
}

}  // namespace
