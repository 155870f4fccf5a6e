#include "game/watch/FightResume.h"

#include "game/scenes/GamePlayScene.h"

namespace game {

void FightResume::onSceneLoad(engine::World& world, int buildIndex, const std::string&) {
  if (done_ || buildIndex != GamePlayScene::kBuildIndex) return;
  done_ = true;
  start_.applyTo(world);
  // Again here, not only when the world was made: a watch world leaves its own progress for
  // the fight before the load.
  progress_.restoreProgress(world.prefs());
}

}  // namespace game
