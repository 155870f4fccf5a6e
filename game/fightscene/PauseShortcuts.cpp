#include "game/fightscene/PauseShortcuts.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/fightscene/GameuiManager.h"

namespace game {

namespace {
constexpr const char* kPadStart = "Pad.Start";
}

GameuiManager* PauseShortcuts::manager() {
  if (!Manager) Manager = world().findObjectOfType<GameuiManager>();
  return Manager;
}

bool PauseShortcuts::canPause() {
  GameuiManager* m = manager();
  if (!m) return false;
  auto up = [](const engine::GameObject* o) { return o && o->activeSelf(); };
  return !up(m->gameWinPanel) && !up(m->GameFail) && !up(m->loadingPanel);
}

void PauseShortcuts::onFrame() {
  const engine::Input& in = world().input();
  if (!in.backPressed() && !in.getKeyDown(kPadStart)) return;
  if (!canPause()) return;
  if (Manager->paused())
    Manager->ResumeBtnClick();
  else
    Manager->PauseBtnClick();
}

void PauseShortcuts::OnApplicationFocus(int focused) {
  if (focused == 0 && canPause() && !Manager->paused()) Manager->PauseBtnClick();
}

}  // namespace game
