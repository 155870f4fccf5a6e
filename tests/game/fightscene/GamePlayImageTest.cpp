// The fight scene drawn offscreen at 640x360 at four moments a player must recognise: the first
// intro shot, the round with its HUD, the knock-out and the results. Each frame is written
// beside the test as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIElement.h"
#include "game/content/FighterContent.h"
#include "game/scenes/GamePlayScene.h"
#include "game/watch/ScriptedBoxer.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "tests/engine/render/OffscreenView.h"
#include "tests/engine/render/PixelFrame.h"

namespace {

constexpr glm::ivec2 kSize{640, 360};
constexpr float kFrame = 1.0f / 60.0f;

using Frame = PixelFrame;

class GamePlayImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const game::FighterContent content(engine::assetsDir());
    world.log().setStderr(false);
    world.scenes().add(1, "mainMenue", [](engine::World&) {});
    game::GamePlayScene::add(world, content, {});
    world.prefs().setInt("Coins", 100);
    world.scenes().load("GamePlay");
    engine::EventSystem::install(world).setScreenSize(glm::vec2(kSize));
    world.tick(kFrame);
    fk = world.findObjectOfType<game::FKManage>();
    ui = world.findObjectOfType<game::GameuiManager>();
  }
  Frame draw(const char* png) { return view.draw(world, png, world.time().realTime); }
  glm::vec2 project(glm::vec3 p) const {
    engine::Camera* cam = world.mainCamera();
    glm::mat4 proj = glm::perspective(glm::radians(cam->fieldOfView), float(kSize.x) / float(kSize.y), cam->nearClip,
                                      cam->farClip);
    glm::vec4 c = proj * engine::Renderer::viewMatrix(cam->transform().localToWorld()) * glm::vec4(p, 1.0f);
    glm::vec3 ndc = glm::vec3(c) / c.w;
    return {(ndc.x * 0.5f + 0.5f) * kSize.x, (1.0f - (ndc.y * 0.5f + 0.5f)) * kSize.y};
  }
  glm::ivec4 rectOf(const char* name) const {
    const engine::ScreenRect r = world.findByName(name)->getComponent<engine::UIElement>()->screenRect();
    return {int(r.min.x), int(r.min.y), int(r.max.x), int(r.max.y)};
  }

  OffscreenView view{kSize};
  engine::World world{7};
  game::FKManage* fk = nullptr;
  game::GameuiManager* ui = nullptr;
};

TEST_F(GamePlayImageTest, FourMomentsOfAFight) {
  auto& boxer = world.create("ScriptedPlayer").addComponent<game::ScriptedBoxer>();
  boxer.Fighter = fk->LocalPlayer->getComponent<game::User_Stats>();
  const glm::vec3 bar{0.86f, 0.13f, 0.1f};  // the health bars' fill (linear as drawn)

  // The first intro shot: the player's face fills the middle, no HUD yet.
  Frame intro = draw("gameplay-1-intro.png");
  const glm::vec2 face = project(fk->LocalPlayer->transform().position() + glm::vec3(0.0f, 1.6f, 0.0f));
  EXPECT_GT(face.x, kSize.x * 0.3f);
  EXPECT_LT(face.x, kSize.x * 0.7f);
  EXPECT_EQ(intro.count({0, 0}, {kSize.x, 60}, bar), 0);

  // The round: both bars full at the top, the fighters side by side.
  while (world.time().scaledTime < 12.0) world.tick(kFrame);
  Frame round = draw("gameplay-2-round.png");
  const glm::ivec4 hb = rectOf("HealthBar");
  EXPECT_GT(round.count({hb.x, hb.y}, {hb.x + 40, hb.w}, bar, 0.25f), 100);
  const glm::vec2 p = project(fk->LocalPlayer->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::vec2 e = project(fk->Enemy->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_LT(p.x, e.x);
  for (glm::vec2 at : {p, e}) {
    EXPECT_GT(at.x, 0.0f);
    EXPECT_LT(at.x, float(kSize.x));
    EXPECT_GT(at.y, kSize.y * 0.2f);
    EXPECT_LT(at.y, kSize.y * 0.9f);
  }

  // The knock-out: the camera on the fighter still standing, "K.O." over it.
  while (!fk->RoundEnded && world.time().scaledTime < 400.0) world.tick(kFrame);
  ASSERT_TRUE(fk->RoundEnded);
  for (int k = 0; k < 30; ++k) world.tick(kFrame);
  Frame ko = draw("gameplay-3-knockout.png");
  const glm::ivec4 t = rectOf("KnockOut");
  EXPECT_GT(ko.count({t.x, t.y}, {t.z, t.w}, {1.0f, 0.7f, 0.04f}, 0.3f), 200);

  // The results: the outcome's title and the rows.
  while (!ui->gameWinPanel->activeSelf() && !ui->GameFail->activeSelf() && world.time().scaledTime < 400.0)
    world.tick(kFrame);
  for (int k = 0; k < 10; ++k) world.tick(kFrame);
  Frame results = draw("gameplay-4-results.png");
  const bool won = ui->gameWinPanel->activeSelf();
  const glm::ivec4 title = rectOf(won ? "WinTitle" : "FailTitle");
  EXPECT_GT(results.count({title.x, title.y}, {title.z, title.w}, won ? glm::vec3(1.0f, 0.7f, 0.04f) : glm::vec3(0.8f, 0.07f, 0.05f), 0.3f),
            200);
}

}  // namespace
