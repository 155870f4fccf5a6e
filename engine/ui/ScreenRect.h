#pragma once
#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle in screen pixels: origin at the top left of the screen, x to the
// right, y down (the same space as Input's pointer events). min is the top-left corner, max the
// bottom-right one; a laid-out rectangle always has max >= min.
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  // Left and top edges are inside, right and bottom edges are not, so two rectangles that
  // share an edge never both contain a point on it. An empty rectangle contains nothing.
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

}  // namespace engine
