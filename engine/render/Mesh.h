#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// One corner of a mesh. cap is for tapered capsules (MeshShapes::capsule): 0 on the lower
// half, 1 on the upper half; the renderer stretches and tapers the two halves per instance.
// Every other mesh keeps cap at 0.
struct Vertex {
  glm::vec3 position{0.0f};  // metres, object space
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  // Linear RGB multiplied by the instance's colour; alpha picks which one: 1 the instance's
  // colour, 0 its second colour (RenderInstance::colour2).
  glm::vec4 colour{1.0f};
  float cap = 0.0f;
};

// Triangles on the CPU, owned by whoever builds them and shared with renderers through
// std::shared_ptr<const Mesh>. A triangle's corners run counter-clockwise seen from the side
// its normal points to (cross(b - a, c - a) points out). The renderer uploads a mesh the first
// time it draws it and again whenever version() has moved on; change the data, then call
// changed().
class Mesh {
 public:
  Mesh();

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle, each < vertices.size()

  // Appends other's triangles transformed by m (normals by its inverse transpose).
  void append(const Mesh& other, const glm::mat4& m = glm::mat4(1.0f));
  // Sets every vertex colour.
  void paint(const glm::vec4& colour);
  void changed() { ++version_; }

  uint64_t id() const { return id_; }
  uint32_t version() const { return version_; }
  std::size_t triangleCount() const { return indices.size() / 3; }

 private:
  uint64_t id_;
  uint32_t version_ = 1;
};

}  // namespace engine
