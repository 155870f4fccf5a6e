// The spectators: CrowdState pushes its values into the spectator controller once, the
// controller plays what they select, and the fight's stands seat each spectator once.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/MissingLink.h"
#include "engine/core/World.h"
#include "engine/render/InstancedRenderer.h"
#include "game/ambience/CrowdState.h"
#include "game/arena/ArenaBuilder.h"
#include "game/content/FighterContent.h"
#include "game/scenes/Spectators.h"

namespace {

// The content is built from the assets folder on the first call and then shared by the tests here.
// Animators are handed pointers into it, so it has to outlive every world that uses it, which a
// function-local static does.
const game::FighterContent& content() {
  static const game::FighterContent c(engine::assetsDir());
  return c;
}

constexpr float kFrame = 1.0f / 60.0f;

TEST(CrowdStateTest, TheValuesReachTheControllerAndSelectWhatPlays) {
  struct Case {
    int id;
    bool clap, celebrate;
    const char* state;  // after a second
  } cases[] = {
      {2, true, false, "Clap"},
      {1, false, false, "Sit"},
      {0, true, true, "Cheer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    engine::World world(1);
    engine::GameObject& o = world.create("Spectator");
    auto& animator = o.addComponent<engine::Animator>();
    animator.setController(&content().spectatorController(), &content().skeleton());
    auto& crowd = o.addComponent<game::CrowdState>();
    crowd.ID = c.id;
    crowd.Clap = c.clap;
    crowd.Celeberate = c.celebrate;
    // A single tick must carry all three fields into the controller's parameters.
    world.tick(kFrame);
    EXPECT_EQ(animator.getFloat("animID"), float(c.id));
    EXPECT_EQ(animator.getBool("Clap"), c.clap);
    EXPECT_EQ(animator.getBool("Celebrate"), c.celebrate);
    // Sixty more frames give the controller a second to move into the state those parameters
    // select.
    for (int i = 0; i < 60; ++i) world.tick(kFrame);
    EXPECT_EQ(animator.currentState().name, c.state);
  }
}

TEST(CrowdStateTest, ASpectatorWithoutAnAnimatorIsReportedAtStart) {
  engine::World world(1);
  // Adding the component alone must not throw: this line sits outside the expectation, so the
  // error has to come from the first tick.
  world.create("Spectator").addComponent<game::CrowdState>();
  EXPECT_THROW(world.tick(kFrame), engine::MissingLinkError);
}

TEST(CrowdStateTest, TheStandsSeatEverySpectatorOnceAndShowEveryVariant) {
  engine::World world(1);
  game::Arena arena = game::buildArena(world, 3);
  // Read before the spectators are seated, as the baseline for the instance counts at the end.
  const int instanced = arena.spectators;
  const auto spectators = game::addSpectators(world, content(), arena);
  ASSERT_EQ(spectators.size(), 4u * game::kSpectatorsPerSide);
  world.tick(kFrame);
  // A set drops duplicates, so the comparison below demands each of the three ids at least once
  // and no other value.
  std::set<float> variants;
  int clapping = 0, cheering = 0, left = 0;
  for (engine::GameObject* s : spectators) {
    const auto* a = s->getComponent<engine::Animator>();
    ASSERT_NE(a, nullptr);
    variants.insert(a->getFloat("animID"));
    clapping += a->getBool("Clap");
    cheering += a->getBool("Celebrate");
  }
  EXPECT_EQ(variants, (std::set<float>{0.0f, 1.0f, 2.0f}));
  EXPECT_GT(clapping, 0);
  EXPECT_GT(cheering, 0);
  for (std::size_t c = 0; c < arena.crowd->transform().childCount(); ++c)
    if (auto* r = arena.crowd->transform().child(c)->gameObject().getComponent<engine::InstancedRenderer>()) {
      left += int(r->instances.size());
      for (const auto& one : r->instances)
        for (engine::GameObject* s : spectators) {
          // Column 3 of an instance's matrix holds its translation. Only x and z are compared, so
          // a difference in height cannot hide a shared seat.
          const glm::vec3 a(one.transform[3]), b = s->transform().position();
          EXPECT_GT(glm::length(glm::vec2(a.x - b.x, a.z - b.z)), 0.3f) << s->name() << " shares a seat";
        }
    }
  EXPECT_LT(left, instanced);
  // Seating must remove at least one instance but fewer than two per spectator: with 40 spectators
  // and 1000 instances, 921 to 999 may remain.
  EXPECT_GT(left, instanced - 2 * int(spectators.size()));
}

}  // namespace
