/*
 * Turns a press of the back key or the pad's Start, or a loss of focus, into one call on the
 * linked GameuiManager, reading the panels' active flags afresh so that no state is kept here.
 */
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

bool PauseShortcuts::shown(const engine::GameObject* o) const { return o && o->activeSelf(); }

void PauseShortcuts::onFrame() {
  const engine::Input& in = world().input();
  const bool back = in.backPressed();
  if (!back && !in.getKeyDown(kPadStart)) return;
  // Tested before the end screens, so a second back press there cannot call ClickHome again.
  if (shown(Manager->loadingPanel)) return;
  if (shown(Manager->gameWinPanel) || shown(Manager->GameFail)) {
    if (back) Manager->ClickHome();
    return;
  }
  if (Manager->paused())
    Manager->ResumeBtnClick();
  else
    Manager->PauseBtnClick();
}

void PauseShortcuts::OnApplicationFocus(int focused) {
  // Unlike the keys this never toggles: a fight already paused stays paused.
  if (focused != 0 || Manager->paused()) return;
  if (shown(Manager->loadingPanel) || shown(Manager->gameWinPanel) || shown(Manager->GameFail)) return;
  Manager->PauseBtnClick();
}

}  // namespace game
