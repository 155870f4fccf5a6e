#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine::shapes {

// Builders of common solids, centred on the origin unless stated, with outward normals and
// white vertex colours unless a colour is given. Segment counts below 3 (rings below 2) are
// raised to those minimums.

// A box of the given half extents (metres).
Mesh box(const glm::vec3& halfExtents, const glm::vec4& colour = glm::vec4(1.0f));
// A sphere of radius 1 with segments around and rings from pole to pole.
Mesh sphere(int segments = 16, int rings = 10, const glm::vec4& colour = glm::vec4(1.0f));
// A capsule of radius 1 whose two half-spheres both sit on the origin: the lower half (and
// the lower edge of the side) has Vertex::cap 0, the upper 1. The renderer moves the upper
// half up by the instance's length and gives each half its own radius, so one mesh draws
// every tapered limb.
Mesh capsule(int segments = 14, int ringsPerHalf = 4, const glm::vec4& colour = glm::vec4(1.0f));
// A closed cylinder of the radius standing on the origin, height metres up +Y.
Mesh cylinder(float radius, float height, int segments = 16, const glm::vec4& colour = glm::vec4(1.0f));
// A closed cylinder from a to b (metres); nothing when a == b.
Mesh cylinderBetween(const glm::vec3& a, const glm::vec3& b, float radius, int segments = 8,
                     const glm::vec4& colour = glm::vec4(1.0f));
// A flat rectangle in the XZ plane facing +Y, half extents hx and hz.
Mesh quadXZ(float hx, float hz, const glm::vec4& colour = glm::vec4(1.0f));
// The same rectangle cut into cells x cells squares (1 to 256), for surfaces lit per vertex.
Mesh gridXZ(float hx, float hz, int cells, const glm::vec4& colour = glm::vec4(1.0f));
// A disc in the XZ plane facing +Y.
Mesh disc(float radius, int segments = 24, const glm::vec4& colour = glm::vec4(1.0f));

// Hands a built mesh to renderers.
inline std::shared_ptr<const Mesh> shared(Mesh m) { return std::make_shared<const Mesh>(std::move(m)); }

}  // namespace engine::shapes
