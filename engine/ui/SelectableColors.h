#pragma once
#include <glm/vec4.hpp>

namespace engine {

// How a selectable control looks right now, in this order of precedence.
enum class SelectionState {
  Disabled,     // not interactable
  Pressed,      // a pointer that went down on it is held and over it
  Highlighted,  // the mouse is over it
  Selected,     // it has the UI focus
  Normal,
};

// The tint for each state, multiplied into the part of the control that shows its state.
struct SelectableColors {
  glm::vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 selected{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};

  glm::vec4 forState(SelectionState state) const;
};

}  // namespace engine
