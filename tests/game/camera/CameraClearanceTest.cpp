#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/camera/CameraClearance.h"

namespace {

// Whether the line from a to b passes through an upright post of radius r and height h.
bool blocked(glm::vec3 a, glm::vec3 b, glm::vec3 post, float r, float h) {
  for (int k = 0; k <= 200; ++k) {
    const glm::vec3 p = a + (b - a) * (float(k) / 200.0f);
    if (glm::length(glm::vec2(p.x - post.x, p.z - post.z)) < r && p.y >= post.y && p.y <= post.y + h) return true;
  }
  return false;
}

// aim (the fighters' midpoint) -> lift -> tilt -> camera, 4.5 m behind and 1.6 m up; a post
// 1.5 m in front of the camera, on its line of sight.
struct ClearanceTest : ::testing::Test {
  ClearanceTest() {
    aim = &world.create("Aim");
    lift = &world.create("Lift", *aim);
    tilt = &world.create("Tilt", *lift);
    tilt->transform().setLocalPosition({0.0f, 1.6f, -4.5f});
    camera = &world.create("Camera", *tilt);
    clear = &aim->addComponent<game::CameraClearance>();
    clear->Aim = &aim->transform();
    clear->Lift = &lift->transform();
    clear->Tilt = &tilt->transform();
    clear->Camera = &camera->transform();
  }
  glm::vec3 target() const { return aim->transform().position() + glm::vec3(0, clear->AimHeight, 0); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.tick(1.0f / 60.0f);
  }

  engine::World world;
  engine::GameObject *aim, *lift, *tilt, *camera;
  game::CameraClearance* clear;
  const glm::vec3 post{0.0f, 0.0f, -3.0f};
};

TEST_F(ClearanceTest, APostInTheWayIsClearedWithinASecondAndTheFightersStayInView) {
  clear->Posts = {post};
  run(1);
  ASSERT_TRUE(blocked(camera->transform().position(), target(), post, clear->PostRadius, clear->PostHeight));
  run(60);
  const glm::vec3 cam = camera->transform().position();
  EXPECT_FALSE(blocked(cam, target(), post, clear->PostRadius, clear->PostHeight));
  EXPECT_LE(clear->rise(), clear->MaxRise);
  // Tilted down as far as it rose: the aim point stays where it was on screen.
  const glm::vec3 toAim = glm::normalize(target() - cam);
  const glm::vec3 restDir = glm::normalize(target() - glm::vec3(0.0f, 1.6f, -4.5f));
  EXPECT_NEAR(glm::dot(camera->transform().forward(), toAim), glm::dot(glm::vec3(0, 0, 1), restDir), 1e-3f);
}

TEST_F(ClearanceTest, WithNothingInTheWayItStaysOrEasesBackToRest) {
  clear->Posts = {{3.0f, 0.0f, 3.0f}};
  run(30);
  EXPECT_EQ(clear->rise(), 0.0f);
  clear->Posts = {post};
  run(60);
  ASSERT_GT(clear->rise(), 0.2f);
  clear->Posts.clear();
  run(60);
  EXPECT_LT(clear->rise(), 1e-3f);
  EXPECT_LT(glm::length(camera->transform().position() - glm::vec3(0.0f, 1.6f, -4.5f)), 1e-3f);
}

}  // namespace
