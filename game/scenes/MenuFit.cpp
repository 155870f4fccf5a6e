/*
 * Records how the listed elements, cameras and labels were built, then switches them between that
 * state and their narrow places as the room's width changes. onStart takes the copies once, so
 * entries have to be in Narrow and NarrowShots before it runs. onFrame measures the room and calls
 * apply only when the answer changes, but sets the label sizes every frame because their floor
 * depends on the scale.
 */
#include "game/scenes/MenuFit.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace game {

void MenuFit::onStart() {
  for (const Place& p : Narrow) {
    if (!p.element) continue;
    const auto* text = dynamic_cast<const engine::Text*>(p.element);
    // The pivot is stored as the anchor, since apply sets both anchors and the pivot to one value;
    // listed elements must be built that way to return unchanged.
    wide_.push_back({p.element, p.element->pivot, p.element->position, p.element->size, text ? text->fontSize : 0.0f});
  }
  for (const Shot& s : NarrowShots)
    if (s.camera)
      wideShots_.push_back({s.camera, s.camera->transform().position(), s.camera->transform().rotation(),
                            s.camera->fieldOfView, s.camera->keepWidthDownTo});
  for (engine::Text* t : world().findObjectsOfType<engine::Text>(true))
    if (t->transform().isChildOf(transform()) || &t->gameObject() == &gameObject()) labels_.push_back({t, t->fontSize});
}

void MenuFit::onFrame() {
  const engine::Canvas* canvas = gameObject().getComponent<engine::Canvas>();
  if (!canvas) return;
  const float scale = canvas->scaleFactor();
  const float room = engine::EventSystem::screenSizeOf(world()).x / scale;
  // The half pixel absorbs rounding, so a computed 1279.9 still counts as the full 1280.
  const bool narrow = room < canvas->referenceResolution.x - 0.5f;
  if (narrow != narrow_) apply(narrow);
  narrow_ = narrow;
  // The built size, or the narrow one; never under the floor.
  for (const Label& l : labels_) {
    float size = l.builtSize;
    if (narrow)
      for (const Place& p : Narrow)
        if (p.element == l.text && p.fontSize > 0.0f) size = p.fontSize;
    // At a scale of 0.5 the floor is 10 / 0.5 = 20 reference pixels, so a label built at 15 gets
    // 20.
    l.text->fontSize = std::max(size, kMinTextPixels / scale);
  }
}

void MenuFit::apply(bool narrow) {
  for (const Place& p : narrow ? Narrow : wide_) {
    if (!p.element) continue;
    p.element->anchorMin = p.element->anchorMax = p.element->pivot = p.anchor;
    p.element->position = p.position;
    p.element->size = p.size;
  }
  if (narrow) {
    for (const Shot& s : NarrowShots) {
      if (!s.camera) continue;
      s.camera->transform().setPosition(s.position);
      s.camera->transform().setRotation(engine::lookRotation(glm::normalize(s.lookAt - s.position)));
      s.camera->fieldOfView = s.fieldOfView;
      s.camera->keepWidthDownTo = s.keepWidthDownTo;
    }
    return;
  }
  for (const Placement& w : wideShots_) {
    w.camera->transform().setPosition(w.position);
    w.camera->transform().setRotation(w.rotation);
    w.camera->fieldOfView = w.fieldOfView;
    w.camera->keepWidthDownTo = w.keepWidthDownTo;
  }
}

}  // namespace game
