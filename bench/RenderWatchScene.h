#pragma once
// The watch scene as the window shows it, for the renderer's benchmarks: the program's own fight
// scene (`ringside --watch`): the arena, the crowd, the HUD and the computer boxing in both
// corners, seeded as the window seeds it.
#include <cstdlib>
#include <memory>

#include "engine/audio/Mixer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/World.h"
#include "game/content/FighterContent.h"
#include "game/menu/MenuProgress.h"
#include "game/scenes/GamePlayScene.h"
#include "game/watch/FightReport.h"

namespace renderbench {

// The content outlives the world made from it, also when one scene replaces another.
struct WatchScene {
  WatchScene() = default;
  WatchScene(WatchScene&&) noexcept = default;
  WatchScene& operator=(WatchScene&& o) noexcept {
    worldOwned.reset();
    content = std::move(o.content);
    worldOwned = std::move(o.worldOwned);
    return *this;
  }
  ~WatchScene() { worldOwned.reset(); }

  std::unique_ptr<game::FighterContent> content;
  std::unique_ptr<engine::World> worldOwned;
  engine::World& world() { return *worldOwned; }
};

inline WatchScene makeWatchScene(uint64_t seed = 3) {
  WatchScene s;
  s.content = std::make_unique<game::FighterContent>(engine::assetsDir());
  s.worldOwned = std::make_unique<engine::World>(game::fightSeed(seed, 1));
  engine::World& w = *s.worldOwned;
  w.log().setStderr(false);
  game::leaveProgressForFight(w.prefs());
  // The sounds run as in the window, but nobody listens to a benchmark: nothing is mixed.
  w.addSystem(std::make_unique<engine::Mixer>(w)).setMixing(false);
  game::GamePlaySettings settings;
  settings.watch = true;
  settings.arenaSeed = seed;
  game::GamePlayScene::add(w, *s.content, settings);
  w.scenes().load(game::GamePlayScene::kName);
  return s;
}

// llvmpipe reads its thread count when the first context is made.
inline void limitDriverThreads() { setenv("LP_NUM_THREADS", "2", 0); }

}  // namespace renderbench
