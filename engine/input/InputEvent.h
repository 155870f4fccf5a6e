#pragma once
#include <string>

#include "engine/input/PointerEvent.h"

namespace engine {

// One device event as Input queues it between frames: what a keyboard, pad, finger or the
// injection device said, in arrival order. name is a key or analog source ("J", "Pad.LeftX");
// value is an analog reading, already clamped to [-1, 1]; pointer is used by Pointer only.
struct InputEvent {
  enum class Kind { KeyDown, KeyUp, Analog, Pointer, ReleaseAll };
  Kind kind = Kind::KeyDown;
  std::string name;
  float value = 0.0f;
  PointerEvent pointer;

  bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
