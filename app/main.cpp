// The ringside program: parses the command line and runs the mode it asks for.
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "app/WatchMode.h"
#include "engine/core/AssetPaths.h"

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
  if (!options.headless) {
    std::cerr << "ringside: the game window is not part of this build yet; watch a fight with\n"
                 "  ringside --headless --watch\n";
    return 1;
  }
  if (!options.watch) {
    std::cerr << "ringside: --headless needs a mode to run (--watch)\n\n" << Options::usage();
    return 2;
  }
  // Only the seed comes from the clock; the fights themselves never read it.
  const auto clockSeed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return runWatch(options, engine::assetsDir(), clockSeed, std::cout, std::cerr);
}
