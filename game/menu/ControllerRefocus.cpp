#include "game/menu/ControllerRefocus.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {
bool inside(const engine::GameObject* o, const engine::GameObject* panel) {
  return o && panel && (o == panel || o->transform().isChildOf(panel->transform()));
}
}  // namespace

void ControllerRefocus::onFrame() {
  auto* events = world().system<engine::EventSystem>();
  if (!Menu || !events || !Menu->activeSelf()) return;
  const Panel* top = nullptr;
  for (const Panel& p : Panels)
    if (p.panel && p.first && p.panel->activeInHierarchy()) top = &p;
  engine::GameObject* selected = events->selected();
  if (top ? inside(selected, top->panel) : selected != nullptr) return;
  // The line goes out at debug level: with nothing to focus it comes every frame.
  world().log().debug("Reselecting first input");
  events->setSelected(top ? top->first : events->firstSelected);
}

}  // namespace game
