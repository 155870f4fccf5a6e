// The ringside program: parses the command line and runs the mode it asks for.
#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/BuildInfo.h"
#include "app/GameWindow.h"
#include "app/Options.h"
#include "engine/core/UserPaths.h"
#include "engine/platform/CrashListener.h"
#include "engine/platform/HeapTuning.h"
#include "engine/render/ShaderProgram.h"
#include "game/Game.h"

namespace {

int usageError(const std::string& complaint) {
  std::cerr << "ringside: " << complaint << "\n\n" << Options::usage();
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  Options options;
  try {
    options = Options::parse(args);
  } catch (const std::invalid_argument& e) {
    return usageError(e.what());
  }
  if (options.help) {
    std::cout << Options::usage();
    return 0;
  }
  if (options.version) {
    std::cout << versionLine() << "\n";
    return 0;
  }
  if (options.headless && !options.watch && !options.autoplay && options.monkey == 0 && options.replay.empty())
    return usageError("--headless needs a mode to run (--watch, --autoplay, --monkey or --replay)");
  if (options.headless && !options.screenshot.empty())
    return usageError(
        "--screenshot needs the window; leave out --headless (SDL_VIDEODRIVER=offscreen renders without a display)");
  // Progress that could not be saved would be lost without a word: a folder that cannot hold it
  // stops the program before anything runs.
  if (!options.dataDir.empty()) {
    if (const auto why = game::Game::whyUnusableDataFolder(options.dataDir)) {
      std::cerr << "ringside: --data-dir: " << *why << "\n";
      return 1;
    }
  }
  // From here on a crash leaves a report in the state folder; the modes tell it the seed and
  // the world to follow.
  engine::CrashListener::instance().setHandler();
  // Only the seed comes from the clock; the game itself never reads it.
  const auto clockSeed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const game::GameOptions play = options.gameOptions(options.seed.value_or(clockSeed));
  // A replay plays the seed its file gives.
  if (options.replay.empty()) std::cerr << "ringside: seed " << play.seed << "\n" << std::flush;
  engine::CrashListener::instance().setSeed(play.seed);

  auto makeGame = [] {
    auto made = std::make_unique<game::Game>();  // finds the game's data from the program's path
    made->useSoundCache();
    return made;
  };
  const bool windowed = !options.headless && options.monkey == 0;
  if (windowed) {
    // Only the window's long runs need it; a headless run frees too little to creep and would
    // only pay for the heap's more frequent trimming.
    engine::keepLargeBlocksMapped();
    // The driver's compiler costs every program milliseconds and megabytes, the first frame's
    // included: a program linked once is loaded from its binary on later runs.
    engine::ShaderProgram::keepBinariesIn(engine::userCacheDir() + "/programs");
    return runGameInWindow(options, makeGame, play.seed, std::cout, std::cerr);
  }
  std::unique_ptr<game::Game> game;
  try {
    game = makeGame();
  } catch (const std::exception& e) {
    std::cerr << "ringside: cannot start: " << e.what() << "\n";
    return 1;
  }
  if (options.monkey > 0) return game->runMonkey(play, std::cout, std::cerr);
  if (options.headless && !options.replay.empty()) return game->runReplay(options.replay, std::cout, std::cerr);
  return options.watch ? game->runWatch(play, std::cout) : game->runAutoplay(play, std::cout, std::cerr);
}
