/*
 * A bare world ticks once and still holds its object.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

TEST(Smoke, Builds) {
  engine::World w;
  w.create("a");
  w.tick(1.0f / 60);
  EXPECT_EQ(w.objectCount(), 1u);
}
