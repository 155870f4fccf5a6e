/*
 * Gathers panels and pressable controls in one walk over the world's objects and answers screen
 * queries from the two lists. Each query calls refresh() first, which walks again only if a flag
 * or the object count calls for it. Names and components are therefore read only at the walk,
 * while whether an object is shown or usable is tested at every query.
 */
#include "game/watch/ScreenIndex.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"

namespace game {

ScreenIndex& ScreenIndex::install(engine::World& world) {
  if (auto* index = world.system<ScreenIndex>()) return *index;
  // The constructor is private, so std::make_unique could not call it from outside the class.
  return world.addSystem(std::unique_ptr<ScreenIndex>(new ScreenIndex(world)));
}

void ScreenIndex::refresh() {
  if (!stale_ && world_->objectCount() == objectCount_) return;
  panels_.clear();
  controls_.clear();
  for (engine::GameObject* o : world_->objects()) {
    if (o->name().ends_with("Panel")) panels_.push_back(o);
    if (o->getComponent<engine::UIElement>() &&
        (o->getComponent<engine::Selectable>() || o->getComponent<engine::EventTrigger>()))
      controls_.push_back(o);
  }
  objectCount_ = world_->objectCount();
  stale_ = false;
}

void ScreenIndex::onObjectDestroyed(engine::World&, engine::GameObject&) {
  // Made again on the next look: an object made in the same frame leaves the count as it was.
  panels_.clear();
  controls_.clear();
  stale_ = true;
}

std::string_view ScreenIndex::topPanel(std::string_view skip) {
  refresh();
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it)
    if ((*it)->activeInHierarchy() && (*it)->name() != skip) return (*it)->name();
  return {};
}

const engine::GameObject* ScreenIndex::shownPanel(std::string_view name) {
  refresh();
  // A hidden panel does not end the search: a later one of the same name may be shown.
  for (const engine::GameObject* p : panels_)
    if (p->name() == name && p->activeInHierarchy()) return p;
  return nullptr;
}

std::vector<engine::ScreenRect> ScreenIndex::liveControls() {
  refresh();
  std::vector<engine::ScreenRect> live;
  for (const engine::GameObject* o : controls_) {
    const auto* element = o->activeInHierarchy() ? o->getComponent<engine::UIElement>() : nullptr;
    if (!element || !element->isShown()) continue;
    const auto* selectable = o->getComponent<engine::Selectable>();
    const auto* trigger = o->getComponent<engine::EventTrigger>();
    // Either part is enough, and an object with both still adds one rectangle.
    if ((selectable && selectable->isInteractableNow()) || (trigger && trigger->enabled))
      live.push_back(element->screenRect());
  }
  return live;
}

}  // namespace game
