#pragma once
#include <glm/vec2.hpp>

namespace engine {

// A pointer event in screen pixels (origin top left, y down). Touches carry their finger id;
// the mouse acting as a touch uses kMousePointerId. Cancel ends a touch that did not lift (the
// window lost the focus under it): whatever it held lets go, and nothing is clicked. Devices send
// Down, Move and Up; Input makes the Cancels of Input::releaseAll.
struct PointerEvent {
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  int id = 0;
  glm::vec2 position{0.0f};

  bool operator==(const PointerEvent&) const = default;
};

inline constexpr int kMousePointerId = -1;

}  // namespace engine
