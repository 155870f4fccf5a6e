// The menu's screens on the windows a player may have: every label at least 10 screen pixels
// high and on screen, no control on top of another, every control reached by the keys, on a
// portrait 400x720 and 390x844 window and at 640x360; and at 1280x720 the layout as built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "game/scenes/MenuFit.h"
#include "tests/game/scenes/MenuLoopFixture.h"

namespace {

bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool inside(const engine::ScreenRect& r, glm::vec2 screen) {
  return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= screen.x + 0.5f && r.max.y <= screen.y + 0.5f;
}

// Where a label's text lies: a line of fontSize through the middle of its rectangle, or the
// whole rectangle for wrapped text.
engine::ScreenRect inked(const engine::UiDrawCommand& c) {
  if (c.wrap) return c.rect;
  const float middle = (c.rect.min.y + c.rect.max.y) * 0.5f;
  return {{c.rect.min.x, middle - c.fontSize * 0.5f}, {c.rect.max.x, middle + c.fontSize * 0.5f}};
}

struct Screen {
  const char* panel;              // what is checked: the labels and controls inside it
  std::vector<const char*> taps;  // from the main panel
  bool arrows = true;             // reached by the arrow keys (a waiting remap takes them instead)
};

const Screen kScreens[] = {
    {"MainPanel", {}},
    {"CharatorSelectionPanel", {"Fighters"}},
    {"PrivacyPanel", {"Privacy"}},
    {"SettingsPanel", {"Settings"}},
    {"ControlsPanel", {"Settings", "Controls"}},
    {"RemapPrompt", {"Settings", "Controls", "KeysPunch"}, false},
};

class MenuFitTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    game.start();
    game.tap("Accept");
    ASSERT_TRUE(game.runUntilScene("mainMenue", 5.0));
    events().setScreenSize(glm::vec2(GetParam()));
    game.run(0.1);
  }
  engine::EventSystem& events() { return *game.world->system<engine::EventSystem>(); }
  // The shown controls a player can use inside panel.
  std::vector<const engine::Selectable*> controlsIn(const engine::GameObject& panel) {
    std::vector<const engine::Selectable*> out;
    for (const engine::Selectable* s : game.world->findObjectsOfType<engine::Selectable>(false))
      if (s->isShown() && s->interactable && s->transform().isChildOf(panel.transform())) out.push_back(s);
    return out;
  }

  MenuLoop game{3, MenuLoop::WithSettings{}};
};

TEST_P(MenuFitTest, EveryScreenReadableUncrowdedAndReachable) {
  const glm::vec2 size(GetParam());
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.panel);
    for (const char* tap : screen.taps) game.tap(tap);
    game.run(0.1);
    const engine::GameObject* panel = game.find(screen.panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(game.shown(screen.panel));

    std::vector<engine::UiDrawCommand> text;
    for (const engine::UiDrawCommand& c : events().drawList())
      if (c.kind == engine::UiDrawCommand::Kind::Text && c.source->transform().isChildOf(panel->transform()))
        text.push_back(c);
    ASSERT_GE(text.size(), 2u);
    for (std::size_t i = 0; i < text.size(); ++i) {
      EXPECT_GE(text[i].fontSize, game::MenuFit::kMinTextPixels * 0.999f) << '"' << text[i].text << '"';
      EXPECT_TRUE(inside(inked(text[i]), size)) << '"' << text[i].text << '"';
      for (std::size_t j = i + 1; j < text.size(); ++j)
        EXPECT_FALSE(overlap(inked(text[i]), inked(text[j]))) << '"' << text[i].text << "\" and \"" << text[j].text << '"';
    }
    const std::vector<const engine::Selectable*> controls = controlsIn(*panel);
    ASSERT_FALSE(controls.empty());
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const engine::ScreenRect r = controls[i]->screenRect();
      EXPECT_TRUE(inside(r, size)) << controls[i]->gameObject().name();
      if (dynamic_cast<const engine::Button*>(controls[i])) {
        EXPECT_GE(r.size().y, 18.0f) << controls[i]->gameObject().name() << " too small to tap";
      }
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(overlap(r, controls[j]->screenRect()))
            << controls[i]->gameObject().name() << " and " << controls[j]->gameObject().name();
    }
    if (screen.arrows) {
      EXPECT_EQ(game.reachedByKeys(screen.panel), game.controlsOf(screen.panel));
    }
    // Back to the main panel for the next screen: one back key a step.
    for (std::size_t k = 0; k < screen.taps.size(); ++k) game.back();
    game.run(0.1);
    ASSERT_TRUE(game.shown("MainPanel"));
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuFitTest,
                         ::testing::Values(glm::ivec2(400, 720), glm::ivec2(390, 844), glm::ivec2(640, 360)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

// At the reference size the screens keep the places they were built with.
TEST(MenuFitReference, TheReferenceWindowKeepsTheBuiltLayout) {
  MenuLoop game{3, MenuLoop::WithSettings{}};
  game.start();
  game.tap("Accept");
  ASSERT_TRUE(game.runUntilScene("mainMenue", 5.0));
  game.tap("Fighters");
  auto rect = [&](const char* name) { return game.find(name)->getComponent<engine::UIElement>()->screenRect(); };
  auto* fit = game.world->findByName("Menu", true)->getComponent<game::MenuFit>();
  ASSERT_NE(fit, nullptr);
  // The fighter's camera takes a portrait shot of its own, and comes back to the built one.
  const engine::Camera* lens = game.world->findByName("CameraCrator", true)->getComponent<engine::Camera>();
  const glm::vec3 builtAt = lens->transform().position();
  const glm::quat builtTurn = lens->transform().rotation();
  const float builtField = lens->fieldOfView;
  for (glm::ivec2 size : {glm::ivec2(400, 720), glm::ivec2(1280, 720)}) {  // there and back
    game.world->system<engine::EventSystem>()->setScreenSize(glm::vec2(size));
    game.run(0.1);
    EXPECT_EQ(fit->isNarrow(), size.x == 400);
    EXPECT_EQ(lens->transform().position() == builtAt, size.x == 1280);
  }
  EXPECT_EQ(lens->transform().rotation(), builtTurn);
  EXPECT_EQ(lens->fieldOfView, builtField);
  EXPECT_EQ(lens->keepWidthDownTo, 0.0f);
  EXPECT_EQ(rect("Fighter4").min, glm::vec2(250.0f, 160.0f));
  EXPECT_EQ(rect("Fighter4").max, glm::vec2(440.0f, 206.0f));
  EXPECT_EQ(rect("Ratings").min, glm::vec2(1280.0f - 24.0f - 280.0f, 360.0f - 95.0f));
  EXPECT_EQ(rect("Title").max.x, 600.0f);
}

}  // namespace
