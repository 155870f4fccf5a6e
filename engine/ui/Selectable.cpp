#include "engine/ui/Selectable.h"

namespace engine {

glm::vec4 SelectableColors::forState(SelectionState state) const {
  switch (state) {
    case SelectionState::Disabled: return disabled;
    case SelectionState::Pressed: return pressed;
    case SelectionState::Highlighted: return highlighted;
    case SelectionState::Selected: return selected;
    case SelectionState::Normal: return normal;
  }
  return normal;
}

SelectionState Selectable::state() const {
  if (!interactable) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  if (selected_) return SelectionState::Selected;
  return SelectionState::Normal;
}

}  // namespace engine
