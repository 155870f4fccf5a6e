#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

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

Mesh sphere(int segments, int rings, const glm::vec4& colour) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Mesh m;
  for (int r = 0; r <= rings; ++r) {
    float phi = glm::pi<float>() * float(r) / float(rings);  // 0 at the top pole
    for (int s = 0; s <= segments; ++s) {
      float theta = glm::two_pi<float>() * float(s) / float(segments);
      glm::vec3 p{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      m.vertices.push_back({p, p, colour, 0.0f});
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      // theta grows from +X toward +Z, which seen from outside runs clockwise from above:
      // the corners go a, b, d / a, d, c to face out.
      m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
    }
  return m;
}

Mesh capsule(int segments, int ringsPerHalf, const glm::vec4& colour) {
  segments = std::max(segments, 3);
  ringsPerHalf = std::max(ringsPerHalf, 1);
  Mesh m;
  // Rows from the top pole down to the bottom pole; the equator appears twice (upper, lower).
  struct RowSpec {
    float phi;
    float cap;
  };
  std::vector<RowSpec> rows;
  for (int r = 0; r <= ringsPerHalf; ++r) rows.push_back({glm::half_pi<float>() * float(r) / float(ringsPerHalf), 1.0f});
  for (int r = 0; r <= ringsPerHalf; ++r)
    rows.push_back({glm::half_pi<float>() + glm::half_pi<float>() * float(r) / float(ringsPerHalf), 0.0f});
  for (const auto& rs : rows)
    for (int s = 0; s <= segments; ++s) {
      float theta = glm::two_pi<float>() * float(s) / float(segments);
      glm::vec3 p{std::sin(rs.phi) * std::cos(theta), std::cos(rs.phi), std::sin(rs.phi) * std::sin(theta)};
      m.vertices.push_back({p, p, colour, rs.cap});
    }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (std::size_t r = 0; r + 1 < rows.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = uint32_t(r) * row + s, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
    }
  return m;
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
