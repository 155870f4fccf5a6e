/*
 * Leaves for scene 0 on the back key, checking first that it exists, so a failed exit keeps the
 * time scale.
 */
#include "game/menu/ExitOut.h"

#include "engine/core/World.h"

namespace game {

void ExitOut::onFrame() {
  if (!world().input().backPressed()) return;
  if (!world().scenes().hasScene(0)) {
    world().log().error("ExitOut: the back key leads to scene 0, which is not registered");
    return;
  }
  world().time().timeScale = 1.0f;
  world().scenes().load(0);
}

}  // namespace game
