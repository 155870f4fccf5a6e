#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/MathUtil.h"

namespace engine::shapes {

namespace {

void quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n, const glm::vec4& colour) {
  // a b c d counter-clockwise seen from n
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (const auto& p : {a, b, c, d}) m.vertices.push_back({p, n, colour, 0.0f});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

Mesh box(const glm::vec3& h, const glm::vec4& colour) {
  Mesh m;
  const float x = h.x, y = h.y, z = h.z;
  quad(m, {x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, {1, 0, 0}, colour);
  quad(m, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z}, {-1, 0, 0}, colour);
  quad(m, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {0, 1, 0}, colour);
  quad(m, {-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {0, -1, 0}, colour);
  quad(m, {x, -y, z}, {x, y, z}, {-x, y, z}, {-x, -y, z}, {0, 0, 1}, colour);
  quad(m, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, {0, 0, -1}, colour);
  return m;
}

namespace {

// A row of latitude: its angle from the top pole and the Vertex::cap of its vertices.
struct Latitude {
  float phi;
  float cap;
};

// Rows of latitude from the top pole (the first row) to the bottom pole (the last), segments
// around. Each pole is one vertex: a ring of copies of it would be shaded for every copy drawn
// and would make triangles of no area.
Mesh latitudes(const std::vector<Latitude>& rows, int segments, const glm::vec4& colour) {
  Mesh m;
  auto point = [](float phi, float theta) {
    return glm::vec3{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
  };
  const glm::vec3 top = point(rows.front().phi, 0.0f);
  m.vertices.push_back({top, top, colour, rows.front().cap});
  for (std::size_t r = 1; r + 1 < rows.size(); ++r)
    for (int s = 0; s <= segments; ++s) {
      const glm::vec3 p = point(rows[r].phi, glm::two_pi<float>() * float(s) / float(segments));
      m.vertices.push_back({p, p, colour, rows[r].cap});
    }
  const glm::vec3 bottom = point(rows.back().phi, 0.0f);
  m.vertices.push_back({bottom, bottom, colour, rows.back().cap});
  // theta grows from +X toward +Z, which seen from outside runs clockwise from above: the
  // corners of a cell go a, b, d / a, d, c to face out (a, b on the upper row).
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  const uint32_t rings = static_cast<uint32_t>(rows.size() - 2);  // rows between the poles
  const uint32_t last = static_cast<uint32_t>(m.vertices.size() - 1);
  for (uint32_t s = 0; s < uint32_t(segments); ++s) m.indices.insert(m.indices.end(), {0, 2 + s, 1 + s});
  for (uint32_t r = 0; r + 1 < rings; ++r)
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      const uint32_t a = 1 + r * row + s, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
    }
  for (uint32_t s = 0; s < uint32_t(segments); ++s) {
    const uint32_t a = 1 + (rings - 1) * row + s;
    m.indices.insert(m.indices.end(), {a, a + 1, last});
  }
  return m;
}

}  // namespace

Mesh sphere(int segments, int rings, const glm::vec4& colour) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Latitude> rows;
  for (int r = 0; r <= rings; ++r) rows.push_back({glm::pi<float>() * float(r) / float(rings), 0.0f});
  return latitudes(rows, segments, colour);
}

Mesh capsule(int segments, int ringsPerHalf, const glm::vec4& colour) {
  segments = std::max(segments, 3);
  ringsPerHalf = std::max(ringsPerHalf, 1);
  // The equator appears twice: as the upper half's last row and the lower half's first.
  std::vector<Latitude> rows;
  for (int r = 0; r <= ringsPerHalf; ++r) rows.push_back({glm::half_pi<float>() * float(r) / float(ringsPerHalf), 1.0f});
  for (int r = 0; r <= ringsPerHalf; ++r)
    rows.push_back({glm::half_pi<float>() + glm::half_pi<float>() * float(r) / float(ringsPerHalf), 0.0f});
  return latitudes(rows, segments, colour);
}

Mesh cylinder(float radius, float height, int segments, const glm::vec4& colour) {
  segments = std::max(segments, 3);
  Mesh m;
  for (int s = 0; s < segments; ++s) {
    float t0 = glm::two_pi<float>() * float(s) / float(segments);
    float t1 = glm::two_pi<float>() * float(s + 1) / float(segments);
    glm::vec3 d0{std::cos(t0), 0, std::sin(t0)}, d1{std::cos(t1), 0, std::sin(t1)};
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({d0 * radius, d0, colour, 0});
    m.vertices.push_back({d1 * radius, d1, colour, 0});
    m.vertices.push_back({d1 * radius + glm::vec3(0, height, 0), d1, colour, 0});
    m.vertices.push_back({d0 * radius + glm::vec3(0, height, 0), d0, colour, 0});
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    // top and bottom fans
    uint32_t t = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, height, 0}, {0, 1, 0}, colour, 0});
    m.vertices.push_back({d0 * radius + glm::vec3(0, height, 0), {0, 1, 0}, colour, 0});
    m.vertices.push_back({d1 * radius + glm::vec3(0, height, 0), {0, 1, 0}, colour, 0});
    m.indices.insert(m.indices.end(), {t, t + 2, t + 1});
    uint32_t b = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, 0, 0}, {0, -1, 0}, colour, 0});
    m.vertices.push_back({d0 * radius, {0, -1, 0}, colour, 0});
    m.vertices.push_back({d1 * radius, {0, -1, 0}, colour, 0});
    m.indices.insert(m.indices.end(), {b, b + 1, b + 2});
  }
  return m;
}

Mesh cylinderBetween(const glm::vec3& a, const glm::vec3& b, float radius, int segments, const glm::vec4& colour) {
  glm::vec3 d = b - a;
  float len = glm::length(d);
  if (len <= 0.0f) return {};
  Mesh c = cylinder(radius, len, segments, colour);
  // Turn +Y onto the segment's direction.
  glm::quat q = glm::rotation(glm::vec3(0, 1, 0), d / len);
  glm::mat4 m = glm::translate(glm::mat4(1.0f), a) * glm::mat4_cast(q);
  Mesh out;
  out.append(c, m);
  return out;
}

Mesh quadXZ(float hx, float hz, const glm::vec4& colour) {
  Mesh m;
  quad(m, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {0, 1, 0}, colour);
  return m;
}

Mesh gridXZ(float hx, float hz, int cells, const glm::vec4& colour) {
  cells = std::clamp(cells, 1, 256);
  Mesh m;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float x = -hx + 2.0f * hx * float(i) / float(cells), z = -hz + 2.0f * hz * float(j) / float(cells);
      m.vertices.push_back({{x, 0, z}, {0, 1, 0}, colour, 0});
    }
  const uint32_t row = uint32_t(cells + 1);
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
      // a at (-x, -z), c one step toward +z: a, c, d faces +Y.
      m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
    }
  return m;
}

Mesh disc(float radius, int segments, const glm::vec4& colour) {
  segments = std::max(segments, 3);
  Mesh m;
  m.vertices.push_back({{0, 0, 0}, {0, 1, 0}, colour, 0});
  for (int s = 0; s <= segments; ++s) {
    float t = glm::two_pi<float>() * float(s) / float(segments);
    m.vertices.push_back({{std::cos(t) * radius, 0, std::sin(t) * radius}, {0, 1, 0}, colour, 0});
  }
  for (int s = 0; s < segments; ++s) m.indices.insert(m.indices.end(), {0u, uint32_t(s + 2), uint32_t(s + 1)});
  return m;
}

}  // namespace engine::shapes
