/*
 * Turns anchors, pivot, position and size into screen rectangles by passing a Frame down the
 * hierarchy. frameOf climbs to the nearest canvas or the root, then applies layoutIn on the way
 * back, so each level works in its parent's rectangle and units. screenRect does this afresh on
 * each call and caches nothing. setScreenPosition runs the pivot arithmetic of layoutIn backwards,
 * so the two must change together.
 */
#include "engine/ui/UIElement.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
UIElement::Frame canvasFrame(const Canvas& c, glm::vec2 screen) {
  float k = c.scaleFactorFor(screen);
  return {{{0.0f, 0.0f}, screen}, {k, k}};
}
}  // namespace

void UIElement::stretchToParent() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  size = {0.0f, 0.0f};
  position = {0.0f, 0.0f};
}

Canvas* UIElement::canvas() const {
  // The search starts at the element's own object, and the nearest canvas wins even when it is
  // disabled; isShown then reports false without looking further up.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().getComponent<Canvas>()) return c;
  return nullptr;
}

bool UIElement::isShown() const {
  if (!isActiveAndEnabled()) return false;
  const Canvas* c = canvas();
  return c && c->isActiveAndEnabled();
}

UIElement::Frame UIElement::layoutIn(const Frame& parent) const {
  const glm::vec2 parentSize = parent.rect.size();
  const glm::vec2 a0 = parent.rect.min + anchorMin * parentSize;
  const glm::vec2 a1 = parent.rect.min + anchorMax * parentSize;
  const glm::vec2 scale = glm::abs(glm::vec2(transform().localScale()));
  // The sum is clamped before scaling, so an anchor span of 100 with size -150 gives 0, not a
  // flipped rectangle.
  const glm::vec2 sz = glm::max((a1 - a0) + size * parent.units, glm::vec2(0.0f)) * scale;
  // Position uses the parent's units, not this object's own scale. With a0 and a1 at 400, units 2,
  // pivot 0.5, position 10 and size 100 at scale 1, the pivot lands at 420 and the rectangle runs
  // from 320 to 520.
  const glm::vec2 pivotPoint = a0 + (a1 - a0) * pivot + position * parent.units;
  Frame f;
  f.rect.min = pivotPoint - pivot * sz;
  f.rect.max = f.rect.min + sz;
  f.units = parent.units * scale;
  return f;
}

UIElement::Frame UIElement::frameOf(const GameObject& object, glm::vec2 screen) {
  Frame base;
  // A canvas ends the climb, so transforms above it have no effect on its UI.
  if (const Canvas* c = object.getComponent<Canvas>())
    base = canvasFrame(*c, screen);
  else if (const Transform* p = object.transform().parent())
    base = frameOf(p->gameObject(), screen);
  else
    base = {{{0.0f, 0.0f}, screen}, {1.0f, 1.0f}};
  if (const UIElement* e = object.getComponent<UIElement>()) return e->layoutIn(base);
  return base;
}

UIElement::Frame UIElement::parentFrame() const {
  const glm::vec2 screen = EventSystem::screenSizeOf(world());
  const GameObject& o = gameObject();
  // Calling frameOf on this element's own object instead would include the element's own layout
  // and apply it twice in screenRect.
  if (const Canvas* c = o.getComponent<Canvas>()) return canvasFrame(*c, screen);
  if (const Transform* p = o.transform().parent()) return frameOf(p->gameObject(), screen);
  return {{{0.0f, 0.0f}, screen}, {1.0f, 1.0f}};
}

ScreenRect UIElement::screenRect() const { return layoutIn(parentFrame()).rect; }

glm::vec2 UIElement::screenPosition() const {
  const ScreenRect r = screenRect();
  return r.min + pivot * r.size();
}

void UIElement::setScreenPosition(glm::vec2 pixels) {
  const Frame parent = parentFrame();
  const glm::vec2 parentSize = parent.rect.size();
  const glm::vec2 a0 = parent.rect.min + anchorMin * parentSize;
  const glm::vec2 a1 = parent.rect.min + anchorMax * parentSize;
  // Where the pivot would land with position 0. If that is 400 with units 2, asking for pixel 420
  // gives position 10.
  const glm::vec2 anchorPoint = a0 + (a1 - a0) * pivot;
  // A zero scale above leaves no offset that could move the element; keep the old one.
  if (parent.units.x != 0.0f) position.x = (pixels.x - anchorPoint.x) / parent.units.x;
  if (parent.units.y != 0.0f) position.y = (pixels.y - anchorPoint.y) / parent.units.y;
}

void UIElement::appendDraw(std::vector<UiDrawCommand>&, const Frame&) const {}

void UIElement::appendQuad(std::vector<UiDrawCommand>& out, const ScreenRect& rect, glm::vec4 colour,
                           std::string_view image) const {
  if (colour.w <= 0.0f) return;
  UiDrawCommand cmd;
  cmd.kind = UiDrawCommand::Kind::Quad;
  cmd.rect = rect;
  cmd.color = colour;
  cmd.image = image;
  cmd.source = this;
  out.push_back(cmd);
}

}  // namespace engine
