// What the renderer's geometry must get right without a GPU: faces that point out (culling
// would hide them otherwise), the view's handedness, and figure parts riding their bones.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Renderer.h"

namespace {

// Every triangle turns its front (counter-clockwise side) the way its corners' normals point,
// and a closed solid encloses a positive volume.
void expectOutward(const engine::Mesh& m, bool closed, const char* name) {
  ASSERT_FALSE(m.indices.empty()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  double volume = 0.0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    volume += glm::dot(a.position, glm::cross(b.position, c.position)) / 6.0;
    if (glm::length(face) < 1e-6f) continue;  // a sliver at a pole, two corners on one point
    const glm::vec3 n = a.normal + b.normal + c.normal;
    ASSERT_GT(glm::dot(face, n), 0.0f) << name << ": triangle " << i / 3 << " faces inward";
  }
  if (closed) {
    EXPECT_GT(volume, 0.0) << name;
  }
}

TEST(GeometryTest, ShapesFaceOutward) {
  expectOutward(engine::shapes::box({1, 2, 3}), true, "box");
  expectOutward(engine::shapes::sphere(12, 8), true, "sphere");
  expectOutward(engine::shapes::capsule(10, 3), true, "capsule");
  // The fewest rows: one ring between the poles, and a capsule whose halves are cones.
  expectOutward(engine::shapes::sphere(6, 2), true, "sphere of one ring");
  expectOutward(engine::shapes::capsule(6, 1), true, "capsule of pointed halves");
  expectOutward(engine::shapes::cylinder(0.5f, 2.0f, 9), true, "cylinder");
  expectOutward(engine::shapes::cylinderBetween({1, 0, 0}, {-1, 2, 3}, 0.1f), true, "cylinder between");
  expectOutward(engine::shapes::quadXZ(2, 3), false, "quad");
  expectOutward(engine::shapes::gridXZ(2, 3, 5), false, "grid");
  expectOutward(engine::shapes::disc(1.0f), false, "disc");
}

TEST(GeometryTest, AppendKeepsFacesOutUnderMirrorsAndTurns) {
  engine::Mesh box = engine::shapes::box({1, 1, 1});
  for (const glm::mat4& m : {glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)), glm::scale(glm::mat4(1.0f), glm::vec3(2, -3, 0.5f)),
                             glm::rotate(glm::mat4(1.0f), 1.0f, glm::vec3(0.3f, 1, 0.2f))}) {
    engine::Mesh out;
    out.append(box, m);
    expectOutward(out, true, "appended box");
  }
}

TEST(GeometryTest, CameraSeesPlusXOnItsRight) {
  // A camera at the origin looking along +Z (the world's forward): +X is right, +Y up.
  for (float yaw : {0.0f, 90.0f, -135.0f}) {
    const glm::quat turn = engine::eulerDegrees(0.0f, yaw, 0.0f);
    const glm::mat4 camera = glm::mat4_cast(turn);
    const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) * engine::Renderer::viewMatrix(camera);
    auto ndc = [&](glm::vec3 local) {
      glm::vec4 c = viewProj * glm::vec4(turn * local, 1.0f);
      return glm::vec3(c) / c.w;
    };
    EXPECT_GT(ndc({1, 0, 5}).x, 0.1f) << "yaw " << yaw << ": right of the camera is not on the right";
    EXPECT_GT(ndc({0, 1, 5}).y, 0.1f) << "yaw " << yaw;
    EXPECT_LT(std::abs(ndc({0, 0, 5}).x), 1e-4f);
    glm::vec4 behind = viewProj * glm::vec4(turn * glm::vec3(0, 0, -5), 1.0f);
    EXPECT_LT(behind.w, 0.0f) << "a point behind the camera is in front";
  }
}

TEST(GeometryTest, FigurePartsRideTheirBonesAndTheObject) {
  engine::World world;
  engine::GameObject& o = world.create("Figure");
  o.transform().setPosition({10, 0, 0});
  o.transform().setLocalScale(glm::vec3(2.0f));
  auto& f = o.addComponent<engine::FigureRenderer>();
  // Two bones: the root at the origin, a child 1 m up and turned a quarter about +Z.
  f.pose = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), {0, 1, 0}) * glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1))};
  engine::FigurePart limb;
  limb.bone = 1;
  limb.from = {0, 0, 0};
  limb.to = {0.5f, 0, 0};  // along the bone's +X, which the turn points to +Y
  limb.radiusFrom = 0.1f;
  limb.radiusTo = 0.05f;
  engine::FigurePart head;
  head.bone = 1;
  head.shape = engine::FigurePart::Shape::Ellipsoid;
  head.from = {0, 0.2f, 0};
  head.size = {0.1f, 0.2f, 0.1f};
  engine::FigurePart stray = head;
  stray.bone = 7;  // no such bone in the pose: not drawn
  f.parts = {limb, head, stray};

  std::vector<engine::RenderInstance> capsules, ellipsoids, boxes;
  f.appendInstances(capsules, ellipsoids, boxes);
  ASSERT_EQ(capsules.size(), 1u);
  ASSERT_EQ(ellipsoids.size(), 1u);
  EXPECT_TRUE(boxes.empty());
  auto worldOf = [](const engine::RenderInstance& r, glm::vec3 p) { return glm::vec3(r.model * glm::vec4(p, 1.0f)); };
  // The capsule starts at the bone (object scale 2: 2 m up) and its +Y runs along the limb.
  const glm::vec3 start = worldOf(capsules[0], {0, 0, 0});
  EXPECT_NEAR(glm::distance(start, glm::vec3(10, 2, 0)), 0.0f, 1e-5f);
  const glm::vec3 end = worldOf(capsules[0], {0, capsules[0].shape.z, 0});
  EXPECT_NEAR(glm::distance(end, glm::vec3(10, 3, 0)), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(capsules[0].shape.x, 0.1f);
  EXPECT_FLOAT_EQ(capsules[0].shape.y, 0.05f);
  // The ellipsoid's centre: 0.2 along the bone's +Y, which the turn points to -X.
  EXPECT_NEAR(glm::distance(worldOf(ellipsoids[0], {0, 0, 0}), glm::vec3(9.6f, 2, 0)), 0.0f, 1e-5f);
}

}  // namespace
