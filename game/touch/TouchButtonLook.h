#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Messages.h"

namespace engine {
class Image;
}

namespace game {

// How an on-screen button shows the finger on it: Face takes PressedColor from the moment a
// finger goes down on the button until it lifts, and NormalColor otherwise (also before the
// first press). The button's EventTrigger sends "Press" with 1 on the down and 0 on the lift,
// beside what it sends the director, so the look never drifts from what the fighter was told.
//
// Face is a scene link, not owned; without one the component does nothing.
class TouchButtonLook : public engine::Component {
  ENGINE_COMPONENT(TouchButtonLook)
 public:
  engine::Image* Face = nullptr;
  glm::vec4 NormalColor{1.0f};   // RGBA in [0, 1]
  glm::vec4 PressedColor{1.0f};

  // 1: pressed; any other value: released.
  void Press(int down);
  bool pressed() const { return pressed_; }

  static inline const engine::Messages<TouchButtonLook> kMessages{
      {"Press", &TouchButtonLook::Press},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 protected:
  void onStart() override;

 private:
  bool pressed_ = false;
};

}  // namespace game
