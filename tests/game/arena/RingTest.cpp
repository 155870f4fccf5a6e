#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "game/arena/Ring.h"

namespace {

class RingTest : public ::testing::Test {
 protected:
  RingTest() {
    ring = &world.create("Ring").addComponent<game::Ring>();
    a = &world.create("A");
    b = &world.create("B");
    ring->Fighters = {&a->transform(), &b->transform()};
  }
  float limit() const { return ring->RopeHalfWidth - ring->BodyRadius; }
  float apart() const {
    glm::vec3 d = b->transform().position() - a->transform().position();
    return std::hypot(d.x, d.z);
  }

  engine::World world;
  game::Ring* ring = nullptr;
  engine::GameObject* a = nullptr;
  engine::GameObject* b = nullptr;
};

TEST_F(RingTest, KeepsEachFighterInsideTheRopes) {
  const float L = 3.05f - 0.4f;
  struct Case {
    glm::vec3 at, expected;
  } cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {{L, 0.0f, -L}, {L, 0.0f, -L}},                  // exactly at the limit stays
      {{L + 0.01f, 0.0f, 0.0f}, {L, 0.0f, 0.0f}},      // just beyond comes back
      {{-9.0f, 0.25f, 12.0f}, {-L, 0.25f, L}},         // a corner; the height is left alone
  };
  EXPECT_FLOAT_EQ(limit(), L);
  b->transform().setPosition({0.0f, 0.0f, -2.0f});
  for (const Case& c : cases) {
    a->transform().setPosition(c.at);
    ring->enforce();
    const glm::vec3 p = a->transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
  }
}

TEST_F(RingTest, FightersCannotWalkThroughEachOther) {
  struct Case {
    glm::vec3 a, b;
  } cases[] = {
      {{0.0f, 0.0f, -0.2f}, {0.0f, 0.0f, 0.2f}},   // head on
      {{0.3f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.1f}},    // at an angle
      {{0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}},    // on the same spot
      {{-limit(), 0.0f, 0.0f}, {-limit() + 0.2f, 0.0f, 0.0f}},  // one pinned on the ropes
  };
  for (const Case& c : cases) {
    a->transform().setPosition(c.a);
    b->transform().setPosition(c.b);
    ring->enforce();
    EXPECT_GE(apart(), ring->MinSeparation - 1e-3f);
    for (auto* o : {a, b}) {
      EXPECT_LE(std::abs(o->transform().position().x), limit() + 1e-5f);
      EXPECT_LE(std::abs(o->transform().position().z), limit() + 1e-5f);
    }
  }
  // Apart already: nothing moves.
  a->transform().setPosition({0.0f, 0.0f, -0.36f});
  b->transform().setPosition({0.0f, 0.0f, 0.36f});
  ring->enforce();
  EXPECT_FLOAT_EQ(b->transform().position().z, 0.36f);
}

TEST_F(RingTest, RunsEveryStepAndIgnoresAKnockedOutFighter) {
  a->transform().setPosition({0.0f, 0.0f, 0.0f});
  b->transform().setPosition({0.0f, 0.0f, 0.1f});
  b->setActive(false);
  world.tick(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(a->transform().position().z, 0.0f) << "a hidden fighter takes no room";
  b->setActive(true);
  a->transform().setPosition({5.0f, 0.0f, 0.0f});
  world.tick(1.0f / 60.0f);
  EXPECT_NEAR(a->transform().position().x, limit(), 1e-5f);
  EXPECT_GE(apart(), ring->MinSeparation - 1e-4f);
}

TEST_F(RingTest, FollowsWhoIsShownAndWhoIsListedBetweenSteps) {
  // The ring remembers its pick of shown fighters: hiding a parent, or swapping an entry in
  // place, must still count at the next step.
  engine::GameObject& corner = world.create("Corner");
  engine::GameObject& c = world.create("C", corner);
  c.transform().setPosition({0.0f, 0.0f, 0.1f});
  a->transform().setPosition({0.0f, 0.0f, 0.0f});
  b->transform().setPosition({0.0f, 0.0f, 2.0f});
  world.tick(1.0f / 60.0f);
  ring->Fighters[1] = &c.transform();  // same size, same storage, another fighter
  world.tick(1.0f / 60.0f);
  EXPECT_NEAR(std::abs(c.transform().position().z - a->transform().position().z), ring->MinSeparation, 1e-4f);
  corner.setActive(false);
  c.transform().setPosition({0.0f, 0.0f, 0.1f});
  a->transform().setPosition({0.0f, 0.0f, 0.0f});
  world.tick(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(a->transform().position().z, 0.0f) << "a fighter under a hidden object takes no room";
  corner.setActive(true);
  world.tick(1.0f / 60.0f);
  EXPECT_NEAR(std::abs(c.transform().position().z - a->transform().position().z), ring->MinSeparation, 1e-4f);
}

TEST_F(RingTest, FollowsTheRingsPlaceAndTurn) {
  ring->enforce();  // a step at the origin first: the move below must still be seen
  ring->transform().setPosition({10.0f, 0.0f, 0.0f});
  ring->transform().setRotation(engine::eulerDegrees(0.0f, 45.0f, 0.0f));
  b->transform().setPosition({10.0f, 0.0f, 0.0f});
  a->transform().setPosition({10.0f + 3.0f, 0.0f, 0.0f});  // inside along the diagonal of a turned ring
  ring->enforce();
  EXPECT_NEAR(a->transform().position().x, 13.0f, 1e-4f);
  a->transform().setPosition({10.0f + 4.0f, 0.0f, 0.0f});  // beyond the corner
  ring->enforce();
  const glm::vec3 local = ring->transform().inverseTransformPoint(a->transform().position());
  EXPECT_NEAR(std::abs(local.x), limit(), 1e-4f);
  EXPECT_NEAR(std::abs(local.z), limit(), 1e-4f);
}

}  // namespace
