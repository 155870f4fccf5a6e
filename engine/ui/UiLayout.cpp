/*
 * Flattens the canvases into one list in drawing order. layoutUi picks and sorts the canvases,
 * then visit walks each hierarchy, handing every object's frame to its children so that no element
 * has to climb to its ancestors.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

void visit(const GameObject& o, const UIElement::Frame& base, const Canvas& canvas, std::vector<UiLayoutEntry>& out) {
  UIElement::Frame childFrame = base;
  bool first = true;
  for (const auto& c : o.components()) {
    auto* e = dynamic_cast<UIElement*>(c.get());
    if (!e) continue;
    const UIElement::Frame f = e->layoutIn(base);
    // The first element sets the children's frame even when disabled; with no element, base passes
    // through unchanged.
    if (first) childFrame = f;
    first = false;
    // A disabled element is not drawn, but its children still lay out in its rectangle.
    if (e->enabled) out.push_back({e, f, &canvas});
  }
  for (const Transform* t : o.transform().children()) {
    const GameObject& child = t->gameObject();
    // A nested canvas is skipped because layoutUi starts a separate walk from it; descending here
    // would list its elements twice.
    if (!child.activeSelf() || child.isDestroyed() || child.getComponent<Canvas>()) continue;
    visit(child, childFrame, canvas, out);
  }
}

}  // namespace

std::vector<UiLayoutEntry> layoutUi(const World& world, glm::vec2 screen) {
  std::vector<Canvas*> canvases = world.findObjectsOfType<Canvas>();
  std::erase_if(canvases, [](const Canvas* c) { return !c->enabled; });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<UiLayoutEntry> out;
  for (const Canvas* c : canvases) {
    const float k = c->scaleFactorFor(screen);
    visit(c->gameObject(), {{{0.0f, 0.0f}, screen}, {k, k}}, *c, out);
  }
  return out;
}

}  // namespace engine
