#include "game/fightscene/PauseShortcuts.h"

#include "engine/core/GameObject.h"
#include "engine/core/MissingLink.h"
#include "engine/core/World.h"
#include "game/fightscene/GameuiManager.h"

namespace game {

namespace {
constexpr const char* kPadStart = "Pad.Start";
}

void PauseShortcuts::onStart() {
  engine::requireLink(*this, Manager, "Manager (the scene's GameuiManager)", "set it in the fight scene's builder");
}

bool PauseShortcuts::canPause() {
  const GameuiManager* m = Manager;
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
