#include "game/menu/BackKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void BackKey::onFrame() {
  const Action* acting = nullptr;
  for (const Action& a : Actions)
    if (!a.whileShown || a.whileShown->activeInHierarchy()) {
      acting = &a;
      break;
    }
  // Decided before the action runs: the component that leaves must not see this key press.
  if (Otherwise) Otherwise->enabled = !(acting && acting->whileShown);
  if (!acting || !world().input().backPressed() || !acting->target) return;
  if (!acting->target->sendMessage(acting->message))
    world().log().error("BackKey: " + std::string(acting->target->typeName()) + " takes no message \"" +
                        acting->message + "\"");
}

}  // namespace game
