// Watch mode as the window runs it: fight after fight in one world, the result held between.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "game/Game.h"

namespace {

// Ticks the window's world at 1/60 s as the window runner does, with the game's frame step
// before each tick, until `until` holds or `seconds` of game time have passed.
template <class Until>
void runFor(game::Game& game, engine::World& w, double seconds, Until until) {
  for (int frame = 0; frame < seconds * 60.0 && !until(); ++frame) {
    game.beforeFrame(true);
    w.tick(1.0f / 60.0f);
  }
}

TEST(WindowWatchTest, EachFightFollowsTheLastAndTheLastOneStays) {
  game::Game game;
  engine::RecordingUrlOpener urls;
  std::ostringstream out, err;
  game::GameOptions options;
  options.watch = true;
  options.seed = 7;
  options.fights = 2;
  engine::World& w = game.startWindowWorld(options, urls, out, err);
  auto loads = [&w] { return w.scenes().loadsCompleted(); };

  // A fight lasts minutes of game time; a quarter of an hour is far past any.
  runFor(game, w, 900.0, [&] { return loads() == 2; });
  ASSERT_EQ(loads(), 2) << "the second fight never started";
  const double second = w.time().scaledTime;
  runFor(game, w, 900.0, [&] { return w.time().scaledTime > second + 600.0; });
  EXPECT_EQ(loads(), 2) << "a third fight started, past the two asked for";
}

}  // namespace
