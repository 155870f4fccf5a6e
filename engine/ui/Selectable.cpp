#include "engine/ui/Selectable.h"

namespace engine {

SelectionState Selectable::state() const {
  if (!interactable) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  if (selected_) return SelectionState::Selected;
  return SelectionState::Normal;
}

}  // namespace engine
