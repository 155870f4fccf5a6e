/*
 * Keeps a scene node's cached shown flag in step with its ancestors and reports changes to the
 * World. setActive and hierarchyChanged both refresh the whole subtree first, then call
 * onShownChanged only if this object's effective flag flipped. Components join through attach,
 * which wires their pointers before the World can run any of their code.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, uint64_t id)
    : world_(&world), name_(std::move(name)), id_(id), transform_(*this) {
  transform_.changes_ = &world.transformChanges_;
}

GameObject::~GameObject() = default;

void GameObject::refreshShown() {
  const Transform* p = transform_.parent();
  // Reads the parent's cached flag, so the walk must go from parent to child; a child refreshed
  // first would copy a stale value.
  shownInHierarchy_ = activeSelf_ && (!p || p->gameObject().shownInHierarchy_);
  for (Transform* c : transform_.children()) c->gameObject().refreshShown();
}

void GameObject::setActive(bool shown) {
  if (activeSelf_ == shown || destroyed_) return;
  bool was = shownInHierarchy_;
  activeSelf_ = shown;
  refreshShown();
  if (was != shownInHierarchy_) onShownChanged(shownInHierarchy_);
}

void GameObject::hierarchyChanged(bool wasShown) {
  refreshShown();
  if (wasShown != shownInHierarchy_) onShownChanged(shownInHierarchy_);
}

// Runs for the top of the changed subtree only, since refreshShown updates descendants without
// reporting them.
void GameObject::onShownChanged(bool shownNow) {
  world_->steppedDirty_ = true;
  ++world_->shownVersion_;
  if (shownNow) {
    if (!world_->building()) world_->createPending(*this);
  } else {
    world_->objectHidden(*this);
  }
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  c->transform_ = &transform_;
  c->world_ = world_;
  c->shown_ = &shownInHierarchy_;
  Component& ref = *c;
  components_.push_back(std::move(c));
  // Raised before the World can run onCreate; otherwise a getComponent call in there could return
  // a cached null for the component just added.
  ++componentEpoch_;
  world_->registerComponent(ref);
  if (activeInHierarchy() && !world_->building()) world_->createComponent(ref);
}

Component* GameObject::getComponentByName(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->destroyed_ && c->typeName() == typeName) return c.get();
  if (Transform* first = transform_.child(0))
    for (auto& c : first->gameObject().components_)
      if (!c->destroyed_ && c->typeName() == typeName) return c.get();
  return nullptr;
}

int GameObject::sendMessage(std::string_view message, const MessageArg& arg) {
  int n = 0;
  // Index loop: a receiver may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyed_ && c->sendMessage(message, arg)) ++n;
  }
  return n;
}

bool GameObject::acceptsMessage(std::string_view message, ArgKind kind) const {
  for (auto& c : components_)
    if (const MessageTable* t = c->messages(); !c->destroyed_ && t && t->accepts(message, kind)) return true;
  return false;
}

}  // namespace engine
