#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"

namespace engine {

namespace {

// Navigation directions, in screen space (y down), and the keys that give each.
constexpr std::array<glm::vec2, 4> kDirections{{{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}}};
constexpr int kLeft = 0, kRight = 1, kUp = 2, kDown = 3;
const std::array<std::array<const char*, 3>, 4> kDirectionKeys{{
    {"Left", "A", "Pad.DPadLeft"},
    {"Right", "D", "Pad.DPadRight"},
    {"Up", "W", "Pad.DPadUp"},
    {"Down", "S", "Pad.DPadDown"},
}};
const std::array<const char*, 3> kSubmitKeys{"Return", "Space", "Pad.A"};

Selectable* selectableOn(GameObject* o) { return o ? o->getComponent<Selectable>() : nullptr; }

template <class T>
bool hasActive(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto* p = dynamic_cast<T*>(c.get()); p && p->isActiveAndEnabled()) return true;
  return false;
}

// The point where a ray from the rectangle's centre in direction d leaves it.
glm::vec2 edgePoint(const ScreenRect& r, glm::vec2 d) {
  d /= std::max(std::fabs(d.x), std::fabs(d.y));
  return r.center() + r.size() * d * 0.5f;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(&world) {}

EventSystem& EventSystem::install(World& world) {
  if (EventSystem* s = world.system<EventSystem>()) return *s;
  return world.addSystem(std::make_unique<EventSystem>(world));
}

glm::vec2 EventSystem::screenSizeOf(const World& world) {
  const EventSystem* s = world.system<EventSystem>();
  return s ? s->screen_ : kDefaultScreenSize;
}

void EventSystem::setScreenSize(glm::vec2 pixels) {
  if (pixels.x >= 1.0f && pixels.y >= 1.0f && std::isfinite(pixels.x) && std::isfinite(pixels.y)) screen_ = pixels;
}

void EventSystem::setSelected(GameObject* object) {
  if (object && object->isDestroyed()) object = nullptr;
  if (object && !reachable(object, shownModal())) object = nullptr;
  if (object == selected_) return;
  if (Selectable* old = selectableOn(selected_)) old->selected_ = false;
  selected_ = object;
  if (Selectable* now = selectableOn(selected_)) now->selected_ = true;
}

// ---------------------------------------------------------------- hit testing

UIElement* EventSystem::raycastIn(const std::vector<UiLayoutEntry>& layout, glm::vec2 p) const {
  for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
    UIElement* e = it->element;
    // Rectangles are this phase's, but a handler may have hidden an element since.
    if (e->raycastTarget && e->isActiveAndEnabled() && it->frame.rect.contains(p)) return e;
  }
  return nullptr;
}

UIElement* EventSystem::raycast(glm::vec2 p) const { return raycastIn(layoutUi(*world_, screen_), p); }

GameObject* EventSystem::handlerFor(const UIElement* hit) const {
  if (!hit) return nullptr;
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    GameObject& o = t->gameObject();
    if (hasActive<EventTrigger>(o) || hasActive<Selectable>(o)) return &o;
    if (o.getComponent<Canvas>()) break;
  }
  return nullptr;
}

GameObject* EventSystem::handlerAt(glm::vec2 p) const { return handlerFor(raycast(p)); }

GameObject* EventSystem::pressedBy(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.press;
}

// ---------------------------------------------------------------- pointer dispatch

void EventSystem::deliver(GameObject* handler, EventTriggerType type, const PointerEventData& data) {
  if (!handler) return;
  std::vector<EventTrigger*> triggers;
  for (const auto& c : handler->components())
    if (auto* t = dynamic_cast<EventTrigger*>(c.get())) triggers.push_back(t);
  for (EventTrigger* t : triggers) t->dispatch(type, data);
}

void EventSystem::pointerDown(int id, glm::vec2 p) {
  // A second down without an up (a lost event): end the first press without a click.
  if (pointers_.count(id)) release(id, p, false);
  GameObject* handler = handlerFor(raycastIn(phaseLayout(), p));
  pointers_[id] = {handler, p, p, false};

  Selectable* s = selectableOn(handler);
  const bool live = s && s->isInteractableNow();
  if (live)
    setSelected(handler);
  else if (selected_ != handler)
    setSelected(nullptr);
  const PointerEventData data{id, p, {0.0f, 0.0f}, p, false};
  if (live) s->pointerDown(data);
  deliver(handler, EventTriggerType::PointerDown, data);
}

void EventSystem::pointerMove(int id, glm::vec2 p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  PointerState& st = it->second;
  const glm::vec2 delta = p - st.position;
  if (delta.x == 0.0f && delta.y == 0.0f) return;
  st.position = p;
  const bool first = !st.dragging;
  st.dragging = true;
  GameObject* handler = st.press;
  const PointerEventData data{id, p, delta, st.pressPosition, true};
  if (first) deliver(handler, EventTriggerType::BeginDrag, data);
  if (Selectable* s = selectableOn(handler); s && s->isInteractableNow()) s->drag(data);
  deliver(handler, EventTriggerType::Drag, data);
}

void EventSystem::pointerUp(int id, glm::vec2 p) {
  if (!pointers_.count(id)) return;
  // The last stretch of movement reaches the handler as a drag before the up.
  pointerMove(id, p);
  release(id, p, true);
}

void EventSystem::release(int id, glm::vec2 p, bool allowClick) {
  const PointerState st = pointers_.at(id);
  pointers_.erase(id);
  GameObject* handler = st.press;
  if (!handler) return;
  const PointerEventData data{id, p, {0.0f, 0.0f}, st.pressPosition, st.dragging};
  Selectable* s = selectableOn(handler);
  if (s && s->isInteractableNow()) s->pointerUp(data);
  deliver(handler, EventTriggerType::PointerUp, data);
  if (allowClick && handlerFor(raycastIn(phaseLayout(), p)) == handler) {
    if (s && s->isInteractableNow()) s->pointerClick(data);
    deliver(handler, EventTriggerType::PointerClick, data);
  }
  if (st.dragging) deliver(handler, EventTriggerType::EndDrag, data);
}

void EventSystem::updateVisualStates() {
  for (Selectable* s : pressedShown_) s->pressed_ = false;
  pressedShown_.clear();
  for (auto& [id, st] : pointers_) {
    Selectable* s = selectableOn(st.press);
    if (s && handlerFor(raycastIn(phaseLayout(), st.position)) == st.press) {
      s->pressed_ = true;
      pressedShown_.push_back(s);
    }
  }
  Selectable* over = mouse_ ? selectableOn(handlerFor(raycastIn(phaseLayout(), *mouse_))) : nullptr;
  if (over != hovered_) {
    if (hovered_) hovered_->hovered_ = false;
    hovered_ = over;
    if (hovered_) hovered_->hovered_ = true;
  }
}

// ---------------------------------------------------------------- focus and navigation

GameObject* EventSystem::shownModal() const {
  if (!world_) return nullptr;
  GameObject* top = nullptr;
  for (UIElement* e : world_->findObjectsOfType<UIElement>())
    if (e->modal && e->enabled) top = &e->gameObject();
  return top;
}

bool EventSystem::reachable(const GameObject* object, const GameObject* modal) const {
  return !modal || !object || object == modal || object->transform().isChildOf(modal->transform());
}

void EventSystem::selectFirst() {
  if (firstSelected && firstSelected->activeInHierarchy()) setSelected(firstSelected);
}

int EventSystem::heldDirection() const {
  const Input& in = world_->input();
  if (in.quiet()) return -1;
  for (int d = 0; d < 4; ++d)
    for (const char* k : kDirectionKeys[d])
      if (in.getKey(k)) return d;
  const float x = in.hasAxis("Horizontal") ? in.getAxisRaw("Horizontal") : 0.0f;
  const float y = in.hasAxis("Vertical") ? in.getAxisRaw("Vertical") : 0.0f;
  if (std::max(std::fabs(x), std::fabs(y)) < kStickThreshold) return -1;
  // "Vertical" is positive upward; the screen's y runs down.
  if (std::fabs(x) >= std::fabs(y)) return x > 0.0f ? kRight : kLeft;
  return y > 0.0f ? kUp : kDown;
}

void EventSystem::moveFocus(glm::vec2 dir) {
  if (!selected_) {
    selectFirst();
    return;
  }
  if (Selectable* cur = selectableOn(selected_); cur && cur->isInteractableNow() && cur->moveWithin(dir)) return;
  const UIElement* from = selected_->getComponent<UIElement>();
  if (!from) return;
  ScreenRect fromRect = from->screenRect();
  const std::vector<UiLayoutEntry>& layout = phaseLayout();
  for (const UiLayoutEntry& e : layout)
    if (e.element == from) fromRect = e.frame.rect;
  const glm::vec2 start = edgePoint(fromRect, dir);

  GameObject* best = nullptr;
  float bestScore = 0.0f;
  const GameObject* modal = shownModal();
  for (const UiLayoutEntry& e : layout) {
    auto* s = dynamic_cast<Selectable*>(e.element);
    if (!s || &s->gameObject() == selected_ || !s->navigable || !s->interactable || !s->isActiveAndEnabled()) continue;
    if (!reachable(&s->gameObject(), modal)) continue;
    // In line and near beats far or off to the side: the dot product over the squared distance.
    const glm::vec2 v = e.frame.rect.center() - start;
    const float along = glm::dot(dir, v);
    if (along <= 0.0f) continue;
    const float score = along / glm::dot(v, v);
    if (score > bestScore) {
      bestScore = score;
      best = &s->gameObject();
    }
  }
  if (best) setSelected(best);
}

void EventSystem::navigate() {
  const Input& in = world_->input();
  const auto& down = in.keysDownThisFrame();
  int pressed = -1;
  for (int d = 0; d < 4 && pressed < 0; ++d)
    for (const char* k : kDirectionKeys[d])
      if (down.count(k)) {
        pressed = d;
        break;
      }
  const int held = heldDirection();
  int move = -1;
  if (pressed >= 0) {
    move = pressed;
    heldDirection_ = pressed;
    repeatLeft_ = kRepeatDelay;
  } else if (held < 0) {
    heldDirection_ = -1;
  } else if (held != heldDirection_) {
    move = held;
    heldDirection_ = held;
    repeatLeft_ = kRepeatDelay;
  } else {
    repeatLeft_ -= world_->time().unscaledDeltaTime;
    if (repeatLeft_ <= 0.0f) {
      move = held;
      repeatLeft_ = kRepeatInterval;
    }
  }
  if (move >= 0) moveFocus(kDirections[move]);

  bool submit = false;
  for (const char* k : kSubmitKeys) submit = submit || down.count(k) != 0;
  if (!submit) return;
  // The UI takes the key: Space on a button is no dodge as well.
  for (const char* k : kSubmitKeys)
    if (down.count(k)) world_->input().consumeKey(k);
  if (!selected_) {
    selectFirst();
    return;
  }
  if (Selectable* s = selectableOn(selected_); s && s->isInteractableNow() && reachable(selected_, shownModal()))
    s->submit();
}

// ---------------------------------------------------------------- the frame

const std::vector<UiLayoutEntry>& EventSystem::phaseLayout() {
  if (!layoutTaken_) {
    layout_ = layoutUi(*world_, screen_);
    layoutTaken_ = true;
  }
  return layout_;
}

void EventSystem::onPhase(World& world, FramePhase phase) {
  if (phase != FramePhase::UiEvents) return;
  world_ = &world;
  if (selected_ && !selected_->activeInHierarchy()) setSelected(nullptr);
  // A modal element shown since (a loading screen over a menu) takes the focus from under it.
  if (selected_ && !reachable(selected_, shownModal())) setSelected(nullptr);
  // Laying out the whole UI is most of this phase's cost, and most frames need none of it: a
  // headless fight has no pointers and no navigation. Pointer work takes the layout before any
  // handler runs, as every hit test of the phase must see the same rectangles; without it,
  // only a focus move asks for the layout, and nothing that could move a rectangle has run
  // before that (a control that keeps a direction changes nothing when it declines it).
  layoutTaken_ = false;  // a handler that threw last phase may have left it set
  const bool pointing = !world.input().pointerEvents().empty() || !pointers_.empty() || mouse_.has_value();
  if (pointing) phaseLayout();

  for (const PointerEvent& e : world.input().pointerEvents()) {
    if (e.id == kMousePointerId) mouse_ = e.position;
    switch (e.type) {
      case PointerEvent::Type::Down: pointerDown(e.id, e.position); break;
      case PointerEvent::Type::Move: pointerMove(e.id, e.position); break;
      case PointerEvent::Type::Up: pointerUp(e.id, e.position); break;
      case PointerEvent::Type::Cancel:
        if (pointers_.count(e.id)) release(e.id, e.position, false);
        break;
    }
  }
  if (sendNavigationEvents) navigate();
  // A handler may have hidden the control it just focused.
  if (selected_ && !selected_->activeInHierarchy()) setSelected(nullptr);
  // A modal element shown since (a loading screen over a menu) takes the focus from under it.
  if (selected_ && !reachable(selected_, shownModal())) setSelected(nullptr);
  updateVisualStates();
  layout_.clear();
  layoutTaken_ = false;
}

void EventSystem::onObjectDestroyed(World&, GameObject& object) {
  if (selected_ == &object) selected_ = nullptr;
  if (firstSelected == &object) firstSelected = nullptr;
  if (hovered_ && &hovered_->gameObject() == &object) hovered_ = nullptr;
  std::erase_if(pressedShown_, [&](Selectable* s) { return &s->gameObject() == &object; });
  for (auto& [id, st] : pointers_)
    if (st.press == &object) st.press = nullptr;
}

std::vector<UiDrawCommand> EventSystem::drawList() const {
  std::vector<UiDrawCommand> out;
  for (const UiLayoutEntry& e : layoutUi(*world_, screen_)) e.element->appendDraw(out, e.frame);
  return out;
}

EventSystem::Snapshot EventSystem::snapshot() const {
  Snapshot s;
  s.screen = screen_;
  for (const auto& [id, p] : pointers_) s.pointers.push_back({id, p.pressPosition, p.position, p.dragging});
  s.mouse = mouse_;
  s.heldDirection = heldDirection_;
  s.repeatLeft = repeatLeft_;
  s.sendNavigationEvents = sendNavigationEvents;
  return s;
}

void EventSystem::restore(const Snapshot& state) {
  setScreenSize(state.screen);
  pointers_.clear();
  for (const Snapshot::Pointer& p : state.pointers) pointers_[p.id] = {nullptr, p.pressPosition, p.position, p.dragging};
  mouse_ = state.mouse;
  heldDirection_ = state.heldDirection;
  repeatLeft_ = state.repeatLeft;
  sendNavigationEvents = state.sendNavigationEvents;
}

}  // namespace engine
