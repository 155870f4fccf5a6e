// The ringside program: parses the command line and runs the mode it asks for.
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/BuildInfo.h"
#include "app/GameWindow.h"
#include "app/Options.h"
#include "app/WatchMode.h"
#include "engine/core/AssetPaths.h"
#include "engine/platform/CrashListener.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  Options options;
  try {
    options = Options::parse(args);
  } catch (const std::invalid_argument& e) {
    std::cerr << "ringside: " << e.what() << "\n\n" << Options::usage();
    return 2;
  }
  if (options.help) {
    std::cout << Options::usage();
    return 0;
  }
  if (options.version) {
    std::cout << versionLine() << "\n";
    return 0;
  }
  // From here on a crash leaves a report in the state folder; the modes tell it the seed and
  // the world to follow.
  engine::CrashListener::instance().setHandler();
  std::string assets;
  try {
    assets = engine::assetsDir();
  } catch (const std::runtime_error& e) {
    std::cerr << "ringside: cannot start: " << e.what() << "\n";
    return 1;
  }
  // Only the seed comes from the clock; the game itself never reads it.
  const auto clockSeed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  if (options.headless) {
    if (!options.watch) {
      std::cerr << "ringside: --headless needs a mode to run (--watch)\n\n" << Options::usage();
      return 2;
    }
    if (!options.screenshot.empty()) {
      std::cerr << "ringside: --screenshot needs the window; leave out --headless (SDL_VIDEODRIVER=offscreen renders "
                   "without a display)\n\n"
                << Options::usage();
      return 2;
    }
    return runWatch(options, assets, clockSeed, std::cout, std::cerr);
  }
  const uint64_t seed = options.seed.value_or(clockSeed);
  std::cerr << "ringside: seed " << seed << "\n";
  engine::CrashListener::instance().setSeed(seed);
  return runGameInWindow(options, assets, seed, std::cerr);
}
