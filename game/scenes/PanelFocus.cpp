/*
 * Scans the panels to the end so that the last shown one wins, then judges the selection by its
 * place in the transform tree.
 */
#include "game/scenes/PanelFocus.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {
bool inside(const engine::GameObject* o, const engine::GameObject* panel) {
  return o && panel && (o == panel || o->transform().isChildOf(panel->transform()));
}
}  // namespace

void PanelFocus::onFrame() {
  auto* events = world().system<engine::EventSystem>();
  if (!events) return;
  const Panel* top = nullptr;
  for (const Panel& p : Panels)
    if (p.panel && p.first && p.panel->activeInHierarchy()) top = &p;
  engine::GameObject* selected = events->selected();
  if (top) {
    // No selection counts as outside, so a newly shown panel gets its first control focused.
    if (!inside(selected, top->panel)) events->setSelected(top->first);
    return;
  }
  for (const Panel& p : Panels)
    if (inside(selected, p.panel)) events->setSelected(nullptr);
}

}  // namespace game
