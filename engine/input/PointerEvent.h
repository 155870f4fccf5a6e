#pragma once
#include <glm/vec2.hpp>

namespace engine {

// A pointer event in screen pixels (origin top left, y down). Touches carry their finger id;
// the mouse acting as a touch uses kMousePointerId.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  int id = 0;
  glm::vec2 position{0.0f};

  bool operator==(const PointerEvent&) const = default;
};

inline constexpr int kMousePointerId = -1;

}  // namespace engine
