#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// Keeps a keyboard or a pad able to reach a menu. Every frame while Menu's own shown flag is
// set (whatever its parents'): the panel that counts is the last one in Panels whose object is
// shown; when the UI focus is on nothing, or outside that panel, the focus goes to the panel's
// first control and "Reselecting first input" is written to the log at debug level. With no
// panel shown (or none listed) the focus, when on nothing, goes to the event system's
// firstSelected, and the line is written every frame even when there is none to give.
//
// Menu and the panels are scene links, not owned; without Menu, or without the world's
// EventSystem, it does nothing.
class ControllerRefocus : public engine::Component {
  ENGINE_COMPONENT(ControllerRefocus)
 public:
  struct Panel {
    engine::GameObject* panel = nullptr;
    engine::GameObject* first = nullptr;  // a Selectable inside panel
  };
  engine::GameObject* Menu = nullptr;
  // Listed bottom to top: a panel shown over another comes after it.
  std::vector<Panel> Panels;

 protected:
  void onFrame() override;
};

}  // namespace game
