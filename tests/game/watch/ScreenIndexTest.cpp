#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/watch/ScreenIndex.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The panel made last that shows is the top one; one made in the frame another is destroyed
// (the object count stays) is still seen, and the destroyed one is never touched again.
TEST(ScreenIndex, FollowsPanelsAsTheyShowAreMadeAndDestroyed) {
  engine::World w;
  game::ScreenIndex& index = game::ScreenIndex::install(w);
  EXPECT_EQ(&game::ScreenIndex::install(w), &index);
  engine::GameObject& main = w.create("MainPanel");
  engine::GameObject& pause = w.create("PausePanel");
  w.create("Label");
  w.tick(kFrame);
  EXPECT_EQ(index.topPanel(), "PausePanel");
  EXPECT_EQ(index.topPanel("PausePanel"), "MainPanel");
  pause.setActive(false);
  EXPECT_EQ(index.topPanel(), "MainPanel");
  EXPECT_EQ(index.shownPanel("PausePanel"), nullptr);
  EXPECT_EQ(index.shownPanel("MainPanel"), &main);

  w.destroy(pause);
  w.create("WinPanel");
  w.tick(kFrame);
  EXPECT_EQ(index.topPanel(), "WinPanel");
  w.destroy(main);
  w.tick(kFrame);
  EXPECT_EQ(index.shownPanel("MainPanel"), nullptr);
}

}  // namespace
