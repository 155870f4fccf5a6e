#pragma once
#include <glm/vec2.hpp>

namespace engine {

// What a pointer listener receives. All positions are screen pixels (origin top left, y down).
struct PointerEventData {
  int pointerId = 0;               // finger id, or kMousePointerId for the mouse
  glm::vec2 position{0.0f};        // where the pointer is now
  glm::vec2 delta{0.0f};           // movement since the previous event of this pointer
  glm::vec2 pressPosition{0.0f};   // where this pointer went down
  bool dragging = false;           // the pointer has moved since it went down
};

}  // namespace engine
