// The fight scene's pause and results panels drawn offscreen at 640x360: the control with the
// keyboard's focus wears the gold ring, the others none, and the ring follows the focus as a
// key moves it. Each frame is written beside the test as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIElement.h"
#include "game/content/FighterContent.h"
#include "game/fightscene/GameuiManager.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiKit.h"
#include "tests/engine/render/OffscreenView.h"
#include "tests/engine/render/PixelFrame.h"

namespace {

constexpr glm::ivec2 kSize{640, 360};
constexpr float kFrame = 1.0f / 60.0f;
const glm::vec3 kRing{game::UiKit::kFocusRing};

class PanelImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const game::FighterContent content(engine::assetsDir());
    world.log().setStderr(false);
    world.scenes().add(1, "mainMenue", [](engine::World&) {});
    game::GamePlayScene::add(world, content, {});
    world.scenes().load("GamePlay");
    engine::EventSystem::install(world).setScreenSize(glm::vec2(kSize));
    run(30);
    ui = world.findObjectOfType<game::GameuiManager>();
  }
  void run(int frames) {
    for (int k = 0; k < frames; ++k) world.tick(kFrame);
  }
  void press(const char* key) {
    keys.key(key, true);
    run(1);
    keys.key(key, false);
    run(1);
  }
  PixelFrame draw(const char* png) { return view.draw(world, png, world.time().realTime); }
  engine::GameObject& control(engine::GameObject* panel, const char* name) {
    engine::Transform* t = panel->transform().find(name);
    EXPECT_NE(t, nullptr) << name;
    return t->gameObject();
  }
  // Gold pixels in the strips just left and right of the control, where its ring's sides are
  // drawn (above and below, a neighbour's ring may come as close).
  static int ringPixels(const PixelFrame& f, engine::GameObject& o) {
    const engine::ScreenRect r = o.getComponent<engine::UIElement>()->screenRect();
    const int x0 = int(r.min.x), y0 = int(r.min.y), x1 = int(r.max.x), y1 = int(r.max.y);
    return f.count({x0 - 6, y0}, {x0, y1}, kRing) + f.count({x1, y0}, {x1 + 6, y1}, kRing);
  }
  // The ring closes round the control: gold on each of its four sides.
  static bool ringed(const PixelFrame& f, engine::GameObject& o) {
    const engine::ScreenRect r = o.getComponent<engine::UIElement>()->screenRect();
    const int x0 = int(r.min.x), y0 = int(r.min.y), x1 = int(r.max.x), y1 = int(r.max.y);
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    return f.count({mx - 4, y0 - 6}, {mx + 4, y0}, kRing) > 0 && f.count({mx - 4, y1}, {mx + 4, y1 + 6}, kRing) > 0 &&
           f.count({x0 - 6, my - 2}, {x0, my + 2}, kRing) > 0 && f.count({x1, my - 2}, {x1 + 6, my + 2}, kRing) > 0;
  }

  OffscreenView view{kSize};
  engine::World world{7};
  engine::InjectionDevice keys{world.input()};
  game::GameuiManager* ui = nullptr;
};

TEST_F(PanelImageTest, ThePausePanelRingsTheFocusedButtonAndFollowsTheKeys) {
  ui->PauseBtnClick();
  run(2);
  engine::GameObject& resume = control(ui->GamePause, "Resume");
  engine::GameObject& restart = control(ui->GamePause, "Restart");
  engine::GameObject& home = control(ui->GamePause, "Home");
  ASSERT_EQ(world.system<engine::EventSystem>()->selected(), &resume) << "the panel opens on its first button";

  const PixelFrame first = draw("pause-panel-resume.png");
  EXPECT_TRUE(ringed(first, resume));
  EXPECT_GT(ringPixels(first, resume), 80);
  EXPECT_EQ(ringPixels(first, restart), 0);
  EXPECT_EQ(ringPixels(first, home), 0);

  press("Down");
  ASSERT_EQ(world.system<engine::EventSystem>()->selected(), &restart);
  const PixelFrame moved = draw("pause-panel-restart.png");
  EXPECT_TRUE(ringed(moved, restart));
  EXPECT_EQ(ringPixels(moved, resume), 0);
  EXPECT_EQ(ringPixels(moved, home), 0);
}

TEST_F(PanelImageTest, TheResultsPanelRingsItsFocusedButton) {
  ui->gameCompleat();
  run(2);
  engine::GameObject& again = control(ui->gameWinPanel, "Again");
  engine::GameObject& home = control(ui->gameWinPanel, "Home");
  ASSERT_EQ(world.system<engine::EventSystem>()->selected(), &again);

  const PixelFrame shown = draw("results-panel-again.png");
  EXPECT_TRUE(ringed(shown, again));
  EXPECT_EQ(ringPixels(shown, home), 0);
  // The title in gold, and the rows' panel between it and the buttons.
  const engine::ScreenRect title = control(ui->gameWinPanel, "WinTitle").getComponent<engine::UIElement>()->screenRect();
  EXPECT_GT(shown.count({int(title.min.x), int(title.min.y)}, {int(title.max.x), int(title.max.y)}, {1.0f, 0.7f, 0.04f}, 0.3f),
            200);

  press("Right");
  ASSERT_EQ(world.system<engine::EventSystem>()->selected(), &home);
  const PixelFrame moved = draw("results-panel-home.png");
  EXPECT_TRUE(ringed(moved, home));
  EXPECT_EQ(ringPixels(moved, again), 0);
}

}  // namespace
