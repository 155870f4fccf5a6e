// The consent panel, the main panel, the selection panel with fighter 13, the settings screen
// and the controls screen, drawn offscreen at 640x360 (RINGSIDE_MENU_IMAGE_SIZE=1280x720 draws them larger for a person to look at);
// and the fighter on show in portrait windows. Each frame is written beside the test as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/exponential.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIElement.h"
#include "game/Game.h"
#include "game/content/FighterLooks.h"
#include "tests/engine/render/OffscreenView.h"
#include "tests/engine/render/PixelFrame.h"
#include "tests/game/scenes/MenuLoopFixture.h"

namespace {

glm::ivec2 frameSize() {
  glm::ivec2 s{640, 360};
  if (const char* e = std::getenv("RINGSIDE_MENU_IMAGE_SIZE")) std::sscanf(e, "%dx%d", &s.x, &s.y);
  return s;
}

class MenuImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EventSystem::install(*game.world).setScreenSize(glm::vec2(size));
  }
  PixelFrame draw(const char* png) { return view.draw(*game.world, png, game.world->time().realTime); }
  glm::ivec4 rectOf(const char* name) const {
    const engine::ScreenRect r = game.find(name)->getComponent<engine::UIElement>()->screenRect();
    return {int(r.min.x), int(r.min.y), int(r.max.x), int(r.max.y)};
  }
  // Pixels inside the named element's rectangle for which the test holds.
  template <class Test>
  int pixelsIn(const PixelFrame& f, const char* name, Test test) const {
    const glm::ivec4 r = rectOf(name);
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min(size.y, r.w); ++y)
      for (int x = std::max(0, r.x); x < std::min(size.x, r.z); ++x) n += test(f.at(x, y));
    return n;
  }
  // Pixels of white text inside the named element's rectangle: every channel bright (the
  // buttons' red and the backdrops fail it).
  int whiteIn(const PixelFrame& f, const char* name) const {
    return pixelsIn(f, name, [](glm::vec3 c) { return std::min({c.x, c.y, c.z}) > 0.5f; });
  }

  glm::ivec2 size = frameSize();
  MenuLoop game{3, MenuLoop::WithSettings{}};
  OffscreenView view{size};
};

TEST_F(MenuImageTest, ConsentMainAndSelectionPanels) {
  game.start();
  game.world->tick(MenuLoop::kFrame);
  const PixelFrame consent = draw("menu-1-consent.png");
  // Round the box, the backdrop's own colour (the window's clear, no quad over it).
  EXPECT_EQ(consent.count({0, 0}, {size.x, size.y / 20}, {0.06f, 0.03f, 0.04f}, 1.5f / 255.0f), size.x * (size.y / 20));
  EXPECT_GT(whiteIn(consent, "Summary"), 400);
  EXPECT_GT(whiteIn(consent, "Accept"), 20);
  EXPECT_GT(whiteIn(consent, "ReadMore"), 20);

  game.tap("Accept");
  ASSERT_TRUE(game.runUntilScene("mainMenue", 5.0));
  game.run(0.5);
  const PixelFrame main = draw("menu-2-main.png");
  EXPECT_GT(whiteIn(main, "TotalCoin"), 20);
  EXPECT_GT(whiteIn(main, "Play"), 20);
  EXPECT_GT(whiteIn(main, "Quit"), 20);

  game.tap("Fighters");
  game.tap("Fighter13");
  const glm::vec3 gloves = glm::pow(game::fighterLook(13).gloves, glm::vec3(2.2f));  // as drawn, roughly
  game.run(1.0);
  const PixelFrame selection = draw("menu-3-fighter13.png");
  EXPECT_GT(whiteIn(selection, "Fighter13"), 20);
  EXPECT_GT(whiteIn(selection, "Ratings"), 60);
  // The fighter stands between the buttons and the ratings, in fighter 13's gloves.
  const glm::ivec4 column = rectOf("Ratings");
  EXPECT_GT(selection.count({size.x * 56 / 100, 0}, {column.x, size.y}, gloves, 0.2f), 20 * size.x / 640);
}

// The screen a window shows while it makes its first world: the loading panel's colour, and
// its one line in white in the middle.
TEST_F(MenuImageTest, LoadingScreenAlone) {
  const std::unique_ptr<engine::World> loading = game::Game::loadingWorld();
  engine::EventSystem::install(*loading).setScreenSize(glm::vec2(size));
  loading->tick(0.0f);
  const PixelFrame f = view.draw(*loading, "menu-0-loading.png", 0.0);
  const glm::ivec2 band{size.x / 4, size.y / 10};
  EXPECT_EQ(f.count({0, 0}, {size.x, band.y}, {0.02f, 0.02f, 0.03f}, 1.5f / 255.0f), size.x * band.y);
  int white = 0;
  for (int y = size.y / 2 - band.y; y < size.y / 2 + band.y; ++y)
    for (int x = band.x; x < size.x - band.x; ++x) white += std::min({f.at(x, y).x, f.at(x, y).y, f.at(x, y).z}) > 0.5f;
  EXPECT_GT(white, 100) << "LOADING... in the middle";
}

TEST_F(MenuImageTest, SettingsAndControlsScreens) {
  game.start();
  game.tap("Accept");
  ASSERT_TRUE(game.runUntilScene("mainMenue", 5.0));
  game.tap("Settings");
  game.run(0.2);
  const PixelFrame settings = draw("menu-4-settings.png");
  // Every row's caption is drawn inside its button, and the sliders' fills show.
  for (const char* row : {"MuteMusic", "MuteUi", "Fullscreen", "Quality", "ControlScheme", "SlowMotion", "LargeText",
                          "Controls", "Back"})
    EXPECT_GT(whiteIn(settings, row), 15) << row;
  EXPECT_GT(pixelsIn(settings, "VolumeMusic", [](glm::vec3 c) { return c.z > 0.6f && c.x < 0.5f; }), 40)
      << "the music slider's blue fill";

  game.tap("Controls");
  game.tap("KeysPunch");
  const PixelFrame prompt = draw("menu-5-remap-prompt.png");
  EXPECT_GT(whiteIn(prompt, "PromptText"), 200);
  EXPECT_GT(whiteIn(prompt, "Cancel"), 15);
  game.key("K");  // Kick's: refused, with the message on screen
  game.run(0.2);
  const PixelFrame refused = draw("menu-6-controls-refused.png");
  EXPECT_GT(pixelsIn(refused, "Message", [](glm::vec3 c) { return c.x > 0.6f && c.y > 0.4f && c.z < 0.3f; }), 40)
      << "the refusal is shown in gold";
  EXPECT_GT(whiteIn(refused, "KeysPunch"), 5);
  EXPECT_GT(whiteIn(refused, "PadBack"), 5);
}

// In a portrait window the selection stacks its buttons at the top and its ratings and BACK at
// the bottom; the fighter on show must stand whole on the screen in the room they leave, the
// tallest and broadest one included, whichever way the turntable has it facing. The fighter's
// pixels are those that change when its model is hidden (the UI is left out of both frames, and
// the low quality draws no shadow that would count as the fighter's).
TEST(MenuImagePortrait, TheFighterOnShowStandsWholeBesideTheMenu) {
  const int kFighter = 14;
  for (glm::ivec2 size : {glm::ivec2(400, 720), glm::ivec2(390, 844)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    MenuLoop game{3, MenuLoop::WithSettings{}};
    OffscreenView view{size};
    view.renderer().setQuality(engine::RenderQuality::Low);
    engine::EventSystem::install(*game.world).setScreenSize(glm::vec2(size));
    game.start();
    game.tap("Accept");
    ASSERT_TRUE(game.runUntilScene("mainMenue", 5.0));
    game.tap("Fighters");
    game.tap("Fighter" + std::to_string(kFighter));
    game.run(0.5);
    engine::GameObject* model = game.world->findByName("Charator " + std::string(game::fighterLook(kFighter).name));
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->activeSelf());
    auto rect = [&](const char* name) { return game.find(name)->getComponent<engine::UIElement>()->screenRect(); };
    const engine::ScreenRect backdrop = rect("Column"), ratings = rect("Ratings"), back = rect("Back");
    auto frame = [&] {
      view.renderer().render(*game.world, size, game.world->time().realTime);
      return PixelFrame{size, view.renderer().readPixels(size)};
    };
    for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) {
      SCOPED_TRACE(degrees);
      model->transform().setRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
      const PixelFrame with = frame();
      model->setActive(false);
      const PixelFrame without = frame();
      model->setActive(true);
      glm::ivec2 lo = size, hi{-1, -1};
      int pixels = 0, covered = 0;
      for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
          if (glm::length(with.at(x, y) - without.at(x, y)) < 0.1f) continue;
          ++pixels;
          lo = glm::min(lo, glm::ivec2(x, y));
          hi = glm::max(hi, glm::ivec2(x, y));
          const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
          covered += backdrop.contains(p) || ratings.contains(p) || back.contains(p);
        }
      ASSERT_GT(pixels, size.x * size.y / 40) << "the fighter is hardly on screen";
      EXPECT_GT(lo.x, 0) << "cut off at the left";
      EXPECT_LT(hi.x, size.x - 1) << "cut off at the right";
      EXPECT_LT(hi.y, size.y - 1) << "cut off at the bottom";
      EXPECT_LT(covered, pixels / 50) << "the menu hides the fighter: " << covered << " of " << pixels << " pixels";
    }
    view.draw(*game.world, ("menu-portrait-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png").c_str(),
              game.world->time().realTime);
  }
}

}  // namespace
