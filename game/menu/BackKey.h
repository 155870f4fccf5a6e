#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// What the Escape/back key does on a screen with layers: every frame in which the key went
// down, the first action whose panel is shown (or that names no panel) sends its message to
// its target; an action with no target only swallows the key. While any action's panel is
// shown, Otherwise (a component that reads the back key itself, such as ExitOut) is disabled,
// so a key that closed a panel never also leaves the screen.
//
// Panels and targets are scene links, not owned; each message must be in its target's table.
class BackKey : public engine::Component {
  ENGINE_COMPONENT(BackKey)
 public:
  struct Action {
    engine::GameObject* whileShown = nullptr;  // nullptr: always
    engine::Component* target = nullptr;       // nullptr: the key does nothing else
    std::string message;
  };
  std::vector<Action> Actions;
  engine::Component* Otherwise = nullptr;

 protected:
  void onFrame() override;
};

}  // namespace game
