// The in-fight screen on the screens a player may have: readable text and nothing on top of
// anything else at 640x360 and in a portrait 400x720 window, today's layout at 1280x720, the
// larger-text scale, and the on-screen buttons' pressed look.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InjectionDevice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/FKManage.h"
#include "game/scenes/HudFit.h"
#include "game/scenes/UiKit.h"
#include "game/touch/TouchButtonLook.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class Hud : public MatchFixture {
 protected:
  Hud() {
    configure = [](MatchFixture& f) { f.fk->ControlScheme = game::ControlSetUp::Mobile; };
    run();
  }
  void screen(glm::ivec2 pixels) {
    world.system<engine::EventSystem>()->setScreenSize(glm::vec2(pixels));
    run(2);
  }
  engine::ScreenRect rectOf(const char* name) {
    engine::GameObject* o = world.findByName(name, true);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->getComponent<engine::UIElement>()->screenRect() : engine::ScreenRect{};
  }
  game::HudFit& fit() { return *scene.hud->getComponent<game::HudFit>(); }
  // The in-fight layer's labels as drawn now.
  std::vector<engine::UiDrawCommand> fightText() {
    const engine::Transform& layer = world.findByName("FightLayer")->transform();
    std::vector<engine::UiDrawCommand> out;
    for (const engine::UiDrawCommand& c : world.system<engine::EventSystem>()->drawList())
      if (c.kind == engine::UiDrawCommand::Kind::Text && c.source->transform().isChildOf(layer)) out.push_back(c);
    return out;
  }
};

TEST_F(Hud, ReadableAndUncrowdedOnSmallAndPortraitScreens) {
  run(60 * 12);  // the round is on: bars, names and the clock all show
  ASSERT_TRUE(gameScreen->activeInHierarchy());
  ASSERT_TRUE(touchControls->activeInHierarchy());
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(640, 360), glm::ivec2(400, 720)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    screen(size);
    const std::vector<engine::UiDrawCommand> text = fightText();
    ASSERT_GT(text.size(), 20u);
    for (const engine::UiDrawCommand& c : text) {
      EXPECT_GE(c.fontSize, game::HudFit::kMinTextPixels * 0.999f) << '"' << c.text << '"';
      EXPECT_GE(c.rect.min.x, -0.5f) << '"' << c.text << '"';
      EXPECT_LE(c.rect.max.x, float(size.x) + 0.5f) << '"' << c.text << '"';
    }
    // The clock keeps the middle; the two corners and the touch buttons keep apart.
    const engine::ScreenRect timer = rectOf("Timer"), left = rectOf("PlayerCorner"), right = rectOf("EnemyCorner");
    EXPECT_FALSE(overlap(left, right));
    EXPECT_FALSE(overlap(left, timer));
    EXPECT_FALSE(overlap(right, timer));
    for (const char* card : {"PlayerCard", "EnemyCard"})
      for (const char* button : {"BLOCKButton", "DODGEButton"}) EXPECT_FALSE(overlap(rectOf(card), rectOf(button)));
    EXPECT_GE(rectOf("PUNCHButton").size().x, 60.0f) << "too small for a thumb";
  }
}

TEST_F(Hud, TheDefaultScreenKeepsTheBuiltLayoutAndTheTextScaleGrowsTheText) {
  run(60 * 12);
  screen({1280, 720});
  const engine::ScreenRect bar = rectOf("HealthBar");
  EXPECT_EQ(bar.min, glm::vec2(40.0f, 54.0f));
  EXPECT_EQ(bar.max, glm::vec2(500.0f, 80.0f));
  EXPECT_EQ(rectOf("EnemySBar").min, glm::vec2(1280.0f - 40.0f - 360.0f, 84.0f));
  EXPECT_FLOAT_EQ(timer->fontSize, 46.0f);
  EXPECT_FLOAT_EQ(nameLabels[0]->fontSize, 22.0f);

  fit().TextScale = 1.5f;
  run();
  EXPECT_FLOAT_EQ(timer->fontSize, 69.0f);
  EXPECT_FLOAT_EQ(ratingTexts[0]->fontSize, 19.5f);
  // A big name grows only as far as its corner holds it.
  for (engine::Text* name : {nameLabels[0], nameLabels[1]}) {
    EXPECT_GT(name->fontSize, 22.0f * 0.999f);
    EXPECT_LE(name->fontSize * 0.5f * float(name->text.size()), 480.0f * 1.001f) << name->text;
  }
  fit().TextScale = 1.0f;
  run();
  EXPECT_FLOAT_EQ(timer->fontSize, 46.0f);
}

// The face turns the accent colour from the finger's down to its lift, wherever it lifts.
TEST_F(Hud, AnOnScreenButtonLooksPressedWhileAFingerIsOnIt) {
  run(60 * 12);
  screen({640, 360});
  engine::GameObject* punch = world.findByName("PUNCHButton");
  ASSERT_NE(punch, nullptr);
  auto* look = punch->getComponent<game::TouchButtonLook>();
  ASSERT_NE(look, nullptr);
  const engine::Image& face = *look->Face;
  EXPECT_EQ(face.color, game::UiKit::kTouchFace);
  engine::InjectionDevice fingers(world.input());
  fingers.touchDown(3, rectOf("PUNCHButton").center());
  run();
  EXPECT_EQ(face.color, game::UiKit::kTouchPressed);
  fingers.touchUp(3, {5.0f, 5.0f});  // slid off before lifting
  run();
  EXPECT_EQ(face.color, game::UiKit::kTouchFace);
}

}  // namespace
}  // namespace match_test
