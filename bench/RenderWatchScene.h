#pragma once
// The watch scene as the window shows it, for the renderer's benchmarks: a computer-vs-computer
// bout dressed with the arena and the fighters' figures.
#include <cstdlib>
#include <memory>

#include "engine/core/AssetPaths.h"
#include "game/content/FighterFigures.h"
#include "game/content/FighterContent.h"
#include "game/content/WatchFight.h"

namespace renderbench {

struct WatchScene {
  std::unique_ptr<game::FighterContent> content;
  std::unique_ptr<game::WatchFight> watch;
  engine::World& world() { return watch->world(); }
};

inline WatchScene makeWatchScene(uint64_t seed = 3) {
  WatchScene s;
  s.content = std::make_unique<game::FighterContent>(engine::assetsDir());
  s.watch = std::make_unique<game::WatchFight>(*s.content, seed, 1);
  game::dressBout(s.watch->world(), s.watch->bout(), s.content->skeleton(), seed);
  return s;
}

// llvmpipe reads its thread count when the first context is made.
inline void limitDriverThreads() { setenv("LP_NUM_THREADS", "2", 0); }

}  // namespace renderbench
