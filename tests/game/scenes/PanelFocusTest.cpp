// The UI focus kept on the screen that is up, so a keyboard or pad can always reach its buttons.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/scenes/PanelFocus.h"

namespace {

TEST(PanelFocus, KeepsTheFocusOnTheTopmostShownPanel) {
  engine::World world;
  engine::GameObject& canvas = world.create("Canvas");
  canvas.addComponent<engine::Canvas>();
  auto panelWith = [&](const char* name, engine::GameObject*& first, engine::GameObject*& second) {
    engine::GameObject& p = world.create(name, canvas);
    first = &world.create("First", p);
    first->addComponent<engine::Button>();
    second = &world.create("Second", p);
    second->addComponent<engine::Button>();
    p.setActive(false);
    return &p;
  };
  engine::GameObject *resultsFirst, *resultsSecond, *pauseFirst, *pauseSecond;
  engine::GameObject* results = panelWith("Results", resultsFirst, resultsSecond);
  engine::GameObject* pause = panelWith("Pause", pauseFirst, pauseSecond);
  world.create("Focus").addComponent<game::PanelFocus>().Panels = {{results, resultsFirst}, {pause, pauseFirst}};
  auto& events = *world.system<engine::EventSystem>();
  auto frame = [&] { world.tick(1.0f / 60.0f); };

  frame();
  EXPECT_EQ(events.selected(), nullptr);
  results->setActive(true);
  frame();
  EXPECT_EQ(events.selected(), resultsFirst);
  // A move within the panel is the player's and stays.
  events.setSelected(resultsSecond);
  frame();
  EXPECT_EQ(events.selected(), resultsSecond);
  // The panel listed later is on top.
  pause->setActive(true);
  frame();
  EXPECT_EQ(events.selected(), pauseFirst);
  pause->setActive(false);
  frame();
  EXPECT_EQ(events.selected(), resultsFirst);
  results->setActive(false);
  frame();
  EXPECT_EQ(events.selected(), nullptr);
}

}  // namespace
