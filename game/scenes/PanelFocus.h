#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// Gives the keyboard and the pad a way through the fight scene's screens: while one of the
// panels is shown, the UI focus is kept inside it, on its first control unless the player has
// moved it to another of its controls; once no panel is shown, a focus left inside one is
// cleared. Of several shown panels the last listed counts (list them bottom to top).
//
// Panels and their first controls are scene links, not owned; a missing link is skipped.
// Needs the world's EventSystem (without one it does nothing).
class PanelFocus : public engine::Component {
  ENGINE_COMPONENT(PanelFocus)
 public:
  struct Panel {
    engine::GameObject* panel = nullptr;
    engine::GameObject* first = nullptr;  // a Selectable inside panel
  };
  std::vector<Panel> Panels;

 protected:
  void onFrame() override;
};

}  // namespace game
