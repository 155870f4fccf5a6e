#pragma once
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace engine {

// Presses the game's own controls from code: tests and the scripted player use it in place
// of a keyboard, pad or finger. Each call queues events exactly as a real device would, so the
// game sees them from the next frame on.
class InjectionDevice {
 public:
  explicit InjectionDevice(Input& input) : input_(&input) {}

  // Holds or releases a named button through its first bound control. Throws
  // std::invalid_argument for an unbound button.
  void press(std::string_view button);
  void release(std::string_view button);
  // Holds a named axis's first positive control (direction > 0) or first negative control
  // (direction < 0), releasing the other; 0 releases both. These are keys, so getAxis moves
  // with the axis's smoothing. Throws std::invalid_argument for an unbound axis.
  void holdAxis(std::string_view axis, float direction);
  void key(std::string_view key, bool down) { down ? input_->keyDown(key) : input_->keyUp(key); }
  void back();  // one press and release of the Escape/back key
  void analog(std::string_view source, float value) { input_->setAnalog(source, value); }

  void touchDown(int finger, glm::vec2 pixels) { input_->pointer({PointerEvent::Type::Down, finger, pixels}); }
  void touchMove(int finger, glm::vec2 pixels) { input_->pointer({PointerEvent::Type::Move, finger, pixels}); }
  void touchUp(int finger, glm::vec2 pixels) { input_->pointer({PointerEvent::Type::Up, finger, pixels}); }

 private:
  Input* input_;
};

}  // namespace engine
