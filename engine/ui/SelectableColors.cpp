/*
 * Maps a control's state to its tint.
 */
#include "engine/ui/SelectableColors.h"

namespace engine {

glm::vec4 SelectableColors::forState(SelectionState state) const {
  switch (state) {
    case SelectionState::Disabled: return disabled;
    case SelectionState::Pressed: return pressed;
    case SelectionState::Highlighted: return highlighted;
    case SelectionState::Selected: return selected;
    case SelectionState::Normal: return normal;
  }
  // Reached only when state matches no case; without it the function would end without a value.
  return normal;
}

}  // namespace engine
