#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class World;
}

namespace game {

// The on-screen joystick. It sits on a UI object whose EventTrigger receives the touches of
// its area: where a touch goes down, the base (JoyStickBackground) and the knob (JoyStick)
// appear centred under it; the knob follows the finger but stays within MaxStickDistance
// reference pixels of the centre (scaled with the canvas, as the base is drawn); when the
// finger lifts both disappear. FinalDirection is the knob's offset from the centre divided by
// that travel, x right and y up (as a pad's stick): x and y in [-1, 1], the zero vector while
// no touch is held. Touches are not told apart: every finger on the area drives the one state.
//
// Without an EventTrigger on its object the joystick disables itself before its first frame
// and writes "<object name> GameObject Does not have Event Trigger Attached to it" to the log.
// MaxStickDistance must be above 0 and both images must be set; nothing is reported
// otherwise. Base and knob are placed in screen pixels (origin top left, y down).
class LeftAndroidController : public engine::Component {
  ENGINE_COMPONENT(LeftAndroidController)
 public:
  LeftAndroidController();
  ~LeftAndroidController() override;

  // The shared instance the match director reads: the last one created in world (null when
  // none was, or once it ends). One per world, so worlds side by side (tests, watch runs) and
  // scenes after it never see another's joystick.
  static LeftAndroidController* LeftController(engine::World& world);

  // Set by the scene; not owned.
  engine::GameObject* JoyStickBackground = nullptr;
  engine::GameObject* JoyStick = nullptr;
  // Knob travel radius in reference pixels of the base's canvas (screen pixels at the canvas's
  // scale); also the divisor of FinalDirection.
  float MaxStickDistance = 0.0f;
  // Not read.
  float MinStickDistance = 0.0f;
  // Uniform local scale of the base and of the knob, applied again on every touch.
  float JoyStickBackgroundScaleFactor = 0.0f;
  float JoyStickScaleFactor = 0.0f;

  // Output: (knob position - touch-down position) / travel, y flipped to point up.
  glm::vec3 FinalDirection{0.0f};

  // The touch handlers, with the touch position in screen pixels. The EventTrigger calls them;
  // they do nothing while the component is disabled.
  void OnPointerDown(glm::vec2 touch);
  void OnDrag(glm::vec2 touch);
  void OnPointerUp();

 protected:
  void onCreate() override;
  void onDestroy() override;
  void onStart() override;

 private:
  void JoyStickSetup();
  void JoyStickEnabler(bool Enable);
  void placeKnob(const glm::vec3& pixels);
  glm::vec3 knobPosition() const;
  // MaxStickDistance in screen pixels: times the scale the base is laid out at.
  float travel() const;

  glm::vec3 PointerDownPosition{0.0f};
  glm::vec3 PointerDragPosition{0.0f};
};

}  // namespace game
