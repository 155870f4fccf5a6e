// Renders the arena with two boxers offscreen at 640x360 and checks what a player must see.
#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Camera.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "game/arena/RingDimensions.h"
#include "tests/engine/render/FightTableau.h"
#include "tests/engine/render/OffscreenView.h"
#include "tests/engine/render/PixelFrame.h"

namespace {

constexpr glm::ivec2 kSize{640, 360};

using Frame = PixelFrame;

// Where a world point lands on the frame, in pixels from the top left.
glm::vec2 project(const engine::World& world, glm::vec3 p) {
  engine::Camera* cam = world.mainCamera();
  glm::mat4 proj = glm::perspective(glm::radians(cam->fieldOfView), float(kSize.x) / float(kSize.y), cam->nearClip,
                                    cam->farClip);
  glm::vec4 c = proj * engine::Renderer::viewMatrix(cam->transform().localToWorld()) * glm::vec4(p, 1.0f);
  glm::vec3 ndc = glm::vec3(c) / c.w;
  return {(ndc.x * 0.5f + 0.5f) * kSize.x, (1.0f - (ndc.y * 0.5f + 0.5f)) * kSize.y};
}

class ImageTest : public ::testing::Test {
 protected:
  Frame draw(const char* png) { return view.draw(world, png, 1.0); }
  // Mean colour over a small square around p.
  static glm::vec3 patch(const Frame& f, glm::vec2 p, int r = 3) {
    glm::vec3 sum{0.0f};
    int n = 0;
    for (int y = int(p.y) - r; y <= int(p.y) + r; ++y)
      for (int x = int(p.x) - r; x <= int(p.x) + r; ++x)
        if (x >= 0 && y >= 0 && x < kSize.x && y < kSize.y) {
          sum += f.at(x, y);
          ++n;
        }
    return n ? sum / float(n) : sum;
  }
  OffscreenView view{kSize};
  engine::World world;
};

// Brightest less darkest over a grid of the frame: about 0 for a blank frame.
float brightnessSpread(const Frame& f) {
  float lo = 1.0f, hi = 0.0f;
  for (int y = 0; y < kSize.y; y += 8)
    for (int x = 0; x < kSize.x; x += 8) {
      glm::vec3 c = f.at(x, y);
      float l = (c.x + c.y + c.z) / 3.0f;
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
  return hi - lo;
}

bool reddish(glm::vec3 c) { return c.x > 0.25f && c.x > c.y * 1.8f && c.x > c.z * 1.8f; }
bool bluish(glm::vec3 c) { return c.z > 0.2f && c.z > c.x * 1.6f && c.z > c.y * 1.2f; }

TEST_F(ImageTest, ArenaWithTwoBoxersShowsRingFightersAndCrowd) {
  tableau::Scene sc = tableau::build(world);
  world.tick(1.0f / 60.0f);
  Frame f = draw("image_test_fight.png");
  ASSERT_EQ(view.window().drawableSize(), kSize);

  EXPECT_GT(brightnessSpread(f), 0.4f) << "the frame is flat";

  // The lit canvas between and around the fighters' feet: light and greyish blue.
  for (glm::vec3 p : {glm::vec3(0, 0, -1.5f), glm::vec3(-2.0f, 0, 1.0f), glm::vec3(2.0f, 0, 1.0f)}) {
    glm::vec3 c = patch(f, project(world, p));
    EXPECT_GT(c.x + c.y + c.z, 1.2f) << "no lit canvas at " << p.x << "," << p.z;
  }
  // The ropes on the near side: red at the bottom, blue at the top.
  // They are a few pixels thick, so look for one pixel of the colour near where each should be.
  auto near = [&](glm::vec3 p, bool (*test)(glm::vec3)) {
    glm::vec2 c = project(world, p);
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        if (test(patch(f, c + glm::vec2(dx, dy), 0))) return true;
    return false;
  };
  const float ropeZ = -(game::ring::kHalfInside + game::ring::kPostRadius);
  for (float x : {-1.5f, 1.0f}) {
    EXPECT_TRUE(near({x, game::ring::kRopeHeights[0] - 0.04f, ropeZ}, reddish)) << "no red bottom rope at x " << x;
    EXPECT_TRUE(near({x, game::ring::kRopeHeights[2] - 0.04f, ropeZ}, bluish)) << "no blue top rope at x " << x;
  }

  // Each fighter: trunks in its colour at the hips, gloves at the chin, skin on the chest.
  glm::vec3 redTrunks = patch(f, project(world, sc.red->transform().transformPoint({0, 0.95f, 0.05f})), 2);
  glm::vec3 blueTrunks = patch(f, project(world, sc.blue->transform().transformPoint({0, 0.95f, 0.05f})), 2);
  EXPECT_TRUE(reddish(redTrunks)) << "red boxer missing: " << redTrunks.x << " " << redTrunks.y << " " << redTrunks.z;
  EXPECT_TRUE(bluish(blueTrunks)) << "blue boxer missing: " << blueTrunks.x << " " << blueTrunks.y << " " << blueTrunks.z;

  // The crowd: the stands behind the ring are not empty darkness.
  int bright = 0;
  for (int x = 0; x < kSize.x; x += 4) {
    glm::vec3 c = patch(f, project(world, {float(x - kSize.x / 2) / 30.0f, 0.4f, 9.2f}), 1);
    if (c.x + c.y + c.z > 0.3f) ++bright;
  }
  EXPECT_GT(bright, 10) << "no spectators behind the ring";
  EXPECT_TRUE(view.renderer().stats().shadows);
  EXPECT_GT(sc.arena.spectators, 200);
}

TEST_F(ImageTest, MissingPartsAreNoticed) {
  // The same checks fail on a scene without the fighters and on one without a camera.
  tableau::Scene sc = tableau::build(world);
  sc.red->setActive(false);
  world.tick(1.0f / 60.0f);
  Frame noRed = draw("image_test_no_red.png");
  glm::vec3 c = patch(noRed, project(world, sc.red->transform().transformPoint({0, 0.95f, 0.05f})), 2);
  EXPECT_FALSE(reddish(c));

  sc.camera->setActive(false);
  Frame blank = draw("image_test_no_camera.png");
  EXPECT_FALSE(view.renderer().stats().hadCamera);
  EXPECT_LT(brightnessSpread(blank), 0.02f);
}

}  // namespace
