#pragma once
// A frame read back from the renderer, for the drawing tests to look at.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct PixelFrame {
  glm::ivec2 size;
  std::vector<uint8_t> rgba;  // rows from the top, four bytes a pixel

  glm::vec3 at(int x, int y) const {
    const uint8_t* p = &rgba[(std::size_t(y) * std::size_t(size.x) + std::size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  // How many pixels of the rectangle [min, max) are close to colour.
  int count(glm::ivec2 min, glm::ivec2 max, glm::vec3 colour, float tolerance = 0.12f) const {
    int n = 0;
    for (int y = std::max(0, min.y); y < std::min(size.y, max.y); ++y)
      for (int x = std::max(0, min.x); x < std::min(size.x, max.x); ++x) n += glm::length(at(x, y) - colour) < tolerance;
    return n;
  }
};
