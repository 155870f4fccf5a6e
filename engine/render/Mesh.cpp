/*
 * Gives each newly constructed mesh its own id and edits vertex data in place, ending each edit
 * with changed() so that the version moves on.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextMeshId{1};
}

// Only this constructor draws a new id; a copied Mesh keeps the id and version of its source.
Mesh::Mesh() : id_(nextMeshId.fetch_add(1)) {}

void Mesh::append(const Mesh& other, const glm::mat4& m) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  vertices.reserve(vertices.size() + other.vertices.size());
  for (Vertex v : other.vertices) {
    v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
    v.normal = glm::normalize(normalMatrix * v.normal);
    vertices.push_back(v);
  }
  // A mirroring transform turns the corners' order around; swap two corners to keep faces out.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
  indices.reserve(indices.size() + other.indices.size());
  // Indices left over after the last whole triangle are dropped: of 7, the first 6 are copied.
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
    indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
  }
  changed();
}

void Mesh::paint(const glm::vec4& colour) {
  for (auto& v : vertices) v.colour = colour;
  changed();
}

}  // namespace engine
