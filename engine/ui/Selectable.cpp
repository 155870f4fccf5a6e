/*
 * Reduces a control's flags to one state for its tint, while the focus ring follows the selected
 * flag alone, so it also shows on a pressed control.
 */
#include "engine/ui/Selectable.h"

#include <glm/common.hpp>

namespace engine {

SelectionState Selectable::state() const {
  // The order sets priority: a focused control under the mouse is Highlighted, not Selected.
  if (!interactable) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  if (selected_) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::appendFocusRing(std::vector<UiDrawCommand>& out, const Frame& frame) const {
  if (!selected_ || focusRingWidth <= 0.0f) return;
  // A negative gap counts as 0. With units of 2, the default gap and width of 3 put the ring 6 to
  // 12 pixels out.
  const glm::vec2 gap = glm::max(focusRingGap, 0.0f) * frame.units;
  const glm::vec2 width = focusRingWidth * frame.units;
  const glm::vec2 lo = frame.rect.min - gap, hi = frame.rect.max + gap;
  // Four bars: over a translucent control a filled shape behind it would show through.
  const ScreenRect bars[] = {
      {{lo.x - width.x, lo.y - width.y}, {hi.x + width.x, lo.y}},
      {{lo.x - width.x, hi.y}, {hi.x + width.x, hi.y + width.y}},
      {{lo.x - width.x, lo.y}, {lo.x, hi.y}},
      {{hi.x, lo.y}, {hi.x + width.x, hi.y}},
  };
  // The side bars stop where the top and bottom ones begin, so a translucent ring has no darker
  // corners.
  for (const ScreenRect& r : bars) appendQuad(out, r, focusRingColor, {});
}

}  // namespace engine
