/*
 * Plays the watched fights one after another without a window and prints a JSON line for each, all
 * sharing fighter content loaded once.
 */
#include "app/WatchMode.h"

#include <memory>
#include <ostream>

#include "app/Options.h"
#include "engine/anim/AssetError.h"
#include "engine/core/World.h"
#include "engine/platform/CrashListener.h"
#include "game/content/FighterContent.h"
#include "game/watch/SceneWatch.h"

int runWatch(const Options& options, const std::string& assetsDir, uint64_t clockSeed, std::ostream& out, std::ostream& err) {
  const uint64_t seed = options.seed.value_or(clockSeed);
  err << "ringside: seed " << seed << "\n" << std::flush;
  engine::CrashListener::instance().setSeed(seed);
  std::unique_ptr<game::FighterContent> content;
  try {
    content = std::make_unique<game::FighterContent>(assetsDir);
  } catch (const engine::AssetError& e) {
    err << "ringside: cannot start: " << e.what() << "\n";
    return 1;
  }
  for (int fight = 1; fight <= options.fights; ++fight) {
    game::SceneWatch watch(*content, seed, fight, options.dataDir);
    // Every fight has a world of its own, so the listener is pointed at the new one before it
    // runs.
    engine::CrashListener::instance().startListening(watch.world());
    out << watch.run().json() << "\n" << std::flush;
    // Tested after printing, so the fight that was quit is still reported.
    if (watch.world().quitRequested()) break;
  }
  return 0;
}
