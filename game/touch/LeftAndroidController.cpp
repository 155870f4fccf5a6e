/*
 * Turns touches into a stick direction and keeps one current joystick per world. Creation
 * registers the component in a small world system, and onStart connects its handlers to the
 * EventTrigger. A touch going down fixes the centre and clears the direction, each drag is
 * measured from that centre, and lifting hides the images and clears the direction again.
 */
#include "game/touch/LeftAndroidController.h"

#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UIElement.h"

namespace game {

namespace {
// Where a world keeps its shared joystick.
struct SharedJoystick : engine::WorldSystem {
  // Not owned; onCreate sets it and onDestroy clears it.
  LeftAndroidController* instance = nullptr;
  // It has no work per frame and is a system only so that its pointer belongs to one world.
  void onPhase(engine::World&, engine::FramePhase) override {}
};

// Creates the system on first use. LeftController and onDestroy look it up without creating it, so
// asking a world that has no joystick adds nothing.
SharedJoystick& slot(engine::World& world) {
  if (auto* s = world.system<SharedJoystick>()) return *s;
  return world.addSystem(std::make_unique<SharedJoystick>());
}
}  // namespace

LeftAndroidController::LeftAndroidController() = default;
LeftAndroidController::~LeftAndroidController() = default;

LeftAndroidController* LeftAndroidController::LeftController(engine::World& world) {
  const auto* s = world.system<SharedJoystick>();
  return s ? s->instance : nullptr;
}

void LeftAndroidController::onCreate() { slot(world()).instance = this; }

void LeftAndroidController::onDestroy() {
  auto* s = world().system<SharedJoystick>();
  // If a second joystick was created after this one, the slot already names that one and must
  // stay.
  if (s && s->instance == this) s->instance = nullptr;
}

void LeftAndroidController::onStart() {
  auto* trigger = gameObject().getComponent<engine::EventTrigger>();
  if (!trigger) {
    // Returning here also leaves the handlers unconnected.
    enabled = false;
    world().log().warning(gameObject().name() + " GameObject Does not have Event Trigger Attached to it");
    return;
  }
  JoyStickSetup();
  // The trigger lives on this object, so it never outlives the component its listeners name.
  trigger->on(engine::EventTriggerType::PointerDown).addListener([this](const engine::PointerEventData& e) {
    OnPointerDown(e.position);
  });
  trigger->on(engine::EventTriggerType::Drag).addListener([this](const engine::PointerEventData& e) { OnDrag(e.position); });
  trigger->on(engine::EventTriggerType::PointerUp).addListener([this](const engine::PointerEventData&) { OnPointerUp(); });
}

void LeftAndroidController::JoyStickSetup() {
  if (JoyStickBackground) JoyStickBackground->transform().setLocalScale(glm::vec3(1.0f) * JoyStickBackgroundScaleFactor);
  if (JoyStick) JoyStick->transform().setLocalScale(glm::vec3(1.0f) * JoyStickScaleFactor);
}

void LeftAndroidController::JoyStickEnabler(bool Enable) {
  if (JoyStickBackground) JoyStickBackground->setActive(Enable);
  if (JoyStick) JoyStick->setActive(Enable);
}

namespace {
// Base and knob are UI elements: their screen position is the pivot point in pixels.
void placeAt(engine::GameObject* o, const glm::vec3& pixels) {
  // A null object, or one without a UIElement, is skipped.
  if (auto* e = o ? o->getComponent<engine::UIElement>() : nullptr) e->setScreenPosition(glm::vec2(pixels));
}
}  // namespace

void LeftAndroidController::placeKnob(const glm::vec3& pixels) { placeAt(JoyStick, pixels); }

glm::vec3 LeftAndroidController::knobPosition() const {
  const auto* e = JoyStick ? JoyStick->getComponent<engine::UIElement>() : nullptr;
  // Without a knob element this gives the touch-down point, so a drag then reports no offset.
  return e ? glm::vec3(e->screenPosition(), 0.0f) : PointerDownPosition;
}

void LeftAndroidController::OnPointerDown(glm::vec2 touch) {
  if (!isActiveAndEnabled()) return;
  JoyStickSetup();
  JoyStickEnabler(true);
  PointerDownPosition = glm::vec3(touch, 0.0f);
  placeKnob(PointerDownPosition);
  placeAt(JoyStickBackground, PointerDownPosition);
  FinalDirection = glm::vec3(0.0f);
}

float LeftAndroidController::travel() const {
  const auto* e = JoyStickBackground ? JoyStickBackground->getComponent<engine::UIElement>() : nullptr;
  // With a distance of 100 and a canvas scale of 1.5 the knob may travel 150 pixels. A missing
  // base counts as scale 1.
  return MaxStickDistance * (e ? e->parentFrame().units.x : 1.0f);
}

void LeftAndroidController::OnDrag(glm::vec2 touch) {
  if (!isActiveAndEnabled()) return;
  PointerDragPosition = glm::vec3(touch, 0.0f);
  const glm::vec3 offset = PointerDragPosition - PointerDownPosition;
  const float d = glm::length(offset);
  const float reach = travel();
  // Beyond the reach the knob stays on the line to the finger: an offset of (180, 240) with reach
  // 100 puts it at (60, 80), and the direction becomes (0.6, -0.8).
  if (d < reach)
    placeKnob(PointerDragPosition);
  else if (d > 0.0f)
    placeKnob(PointerDownPosition + offset / d * reach);
  // Screen pixels run down; the stick reports up as +y, as a pad's stick and the keys do.
  const glm::vec3 knob = knobPosition() - PointerDownPosition;
  // Taken from where the knob ended up, not from the finger, so the limit on its travel also
  // limits the output.
  FinalDirection = glm::vec3(knob.x, -knob.y, 0.0f) / reach;
}

void LeftAndroidController::OnPointerUp() {
  if (!isActiveAndEnabled()) return;
  JoyStickEnabler(false);
  FinalDirection = glm::vec3(0.0f);
}

}  // namespace game
