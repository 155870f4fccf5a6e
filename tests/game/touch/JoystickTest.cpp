// The on-screen joystick, driven by touches through the real UI event system: the knob's
// clamp, FinalDirection, showing and hiding, fingers that are not told apart, and the missing
// event trigger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "game/touch/LeftAndroidController.h"

namespace {

constexpr glm::vec2 kCentre{300.0f, 400.0f};
constexpr float kMax = 100.0f;

class JoystickTest : public ::testing::Test {
 protected:
  explicit JoystickTest(bool withTrigger = true) : touch(world.input()) {
    world.log().setStderr(false);
    world.log().addListener([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    engine::EventSystem::install(world);
    engine::GameObject& canvas = world.create("Canvas");
    canvas.addComponent<engine::Canvas>();
    area = &world.create("JoystickArea", canvas);
    auto& rect = area->addComponent<engine::Image>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.5f, 1.0f};
    rect.size = {0.0f, 0.0f};
    rect.color = {1.0f, 1.0f, 1.0f, 0.0f};
    if (withTrigger) area->addComponent<engine::EventTrigger>();
    base = &world.create("Base", *area);
    base->addComponent<engine::Image>().raycastTarget = false;
    knob = &world.create("Knob", *area);
    knob->addComponent<engine::Image>().raycastTarget = false;
    stick = &area->addComponent<game::LeftAndroidController>();
    stick->JoyStickBackground = base;
    stick->JoyStick = knob;
    stick->MaxStickDistance = kMax;
    stick->JoyStickBackgroundScaleFactor = 1.5f;
    stick->JoyStickScaleFactor = 0.75f;
    world.tick(1.0f / 60.0f);
  }

  void frame() { world.tick(1.0f / 60.0f); }
  glm::vec2 knobAt() const { return knob->getComponent<engine::Image>()->screenPosition(); }
  glm::vec2 baseAt() const { return base->getComponent<engine::Image>()->screenPosition(); }

  engine::World world;
  engine::InjectionDevice touch;
  engine::GameObject* area = nullptr;
  engine::GameObject* base = nullptr;
  engine::GameObject* knob = nullptr;
  game::LeftAndroidController* stick = nullptr;
  std::vector<std::string> log;
};

TEST_F(JoystickTest, TheKnobFollowsTheFingerWithinTheRadius) {
  struct Case {
    glm::vec2 finger;
    glm::vec2 knob;
    glm::vec2 direction;
  } cases[] = {
      {{350, 400}, {350, 400}, {0.5f, 0.0f}},
      {{300, 301}, {300, 301}, {0.0f, 0.99f}},    // up the screen (y runs down) is up
      {{400, 400}, {400, 400}, {1.0f, 0.0f}},    // exactly the radius: the clamp, to the same point
      {{380, 460}, {380, 460}, {0.8f, -0.6f}},    // 100 px off the axes
      {{300, 600}, {300, 500}, {0.0f, -1.0f}},    // farther: on the circle toward the finger
      {{600, 800}, {360, 480}, {0.6f, -0.8f}},
      {{300, 400}, {300, 400}, {0.0f, 0.0f}},
  };
  touch.touchDown(0, kCentre);
  frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "finger at " << c.finger.x << ", " << c.finger.y);
    touch.touchMove(0, c.finger);
    frame();
    EXPECT_NEAR(knobAt().x, c.knob.x, 1e-3f);
    EXPECT_NEAR(knobAt().y, c.knob.y, 1e-3f);
    EXPECT_NEAR(stick->FinalDirection.x, c.direction.x, 1e-5f);
    EXPECT_NEAR(stick->FinalDirection.y, c.direction.y, 1e-5f);
    EXPECT_EQ(stick->FinalDirection.z, 0.0f);
    EXPECT_LE(glm::length(stick->FinalDirection), 1.0f + 1e-6f);
    EXPECT_EQ(baseAt(), kCentre);
  }
}

// The knob's travel is the base's drawn size: it scales with the canvas, so a full push is the
// same share of the base on a small screen and a large one.
TEST_F(JoystickTest, TravelScalesWithTheCanvas) {
  struct Case {
    glm::vec2 screen;
    float travel;  // screen pixels of a full push
  } cases[] = {{{640, 360}, 50.0f}, {{1280, 720}, 100.0f}, {{2560, 1440}, 200.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
    engine::EventSystem::install(world).setScreenSize(c.screen);
    frame();
    const glm::vec2 centre = c.screen * 0.25f;
    touch.touchDown(0, centre);
    touch.touchMove(0, centre + glm::vec2(c.travel * 0.5f, 0.0f));
    frame();
    EXPECT_NEAR(stick->FinalDirection.x, 0.5f, 1e-4f);
    touch.touchMove(0, centre + glm::vec2(c.travel * 3.0f, 0.0f));
    frame();
    EXPECT_NEAR(knobAt().x - centre.x, c.travel, 1e-2f);
    EXPECT_NEAR(stick->FinalDirection.x, 1.0f, 1e-5f);
    touch.touchUp(0, centre);
    frame();
  }
}

TEST_F(JoystickTest, AppearsUnderTheTouchAndGoesWhenItLifts) {
  touch.touchDown(0, {200, 500});
  frame();
  EXPECT_TRUE(base->activeSelf());
  EXPECT_TRUE(knob->activeSelf());
  EXPECT_EQ(baseAt(), glm::vec2(200, 500));
  EXPECT_EQ(knobAt(), glm::vec2(200, 500));
  EXPECT_EQ(base->transform().localScale(), glm::vec3(1.5f));
  EXPECT_EQ(knob->transform().localScale(), glm::vec3(0.75f));
  EXPECT_EQ(stick->FinalDirection, glm::vec3(0.0f));
  touch.touchUp(0, {200, 500});
  frame();
  EXPECT_FALSE(base->activeSelf());
  EXPECT_FALSE(knob->activeSelf());
  EXPECT_EQ(stick->FinalDirection, glm::vec3(0.0f));

  touch.touchDown(0, kCentre);
  touch.touchMove(0, kCentre + glm::vec2(0, -50));
  frame();
  EXPECT_NEAR(stick->FinalDirection.y, 0.5f, 1e-5f);  // up the screen is up
  touch.touchUp(0, kCentre + glm::vec2(0, -50));
  frame();
  EXPECT_EQ(stick->FinalDirection, glm::vec3(0.0f));
}

TEST_F(JoystickTest, FingersAreNotToldApart) {
  touch.touchDown(0, kCentre);
  touch.touchMove(0, kCentre + glm::vec2(50, 0));
  frame();
  // A second finger re-centres the stick under itself.
  touch.touchDown(1, {100, 200});
  frame();
  EXPECT_EQ(baseAt(), glm::vec2(100, 200));
  EXPECT_EQ(stick->FinalDirection, glm::vec3(0.0f));
  // The first finger's move now counts from the second finger's centre.
  touch.touchMove(0, {150, 200});
  frame();
  EXPECT_NEAR(stick->FinalDirection.x, 0.5f, 1e-5f);
  // Either finger lifting releases the one shared stick.
  touch.touchUp(1, {100, 200});
  frame();
  EXPECT_EQ(stick->FinalDirection, glm::vec3(0.0f));
  EXPECT_FALSE(knob->activeSelf());
}

// The last created in a world is its shared one; another world never sees it, and it is gone
// with its object.
TEST_F(JoystickTest, TheLastCreatedIsSharedInItsOwnWorld) {
  EXPECT_EQ(game::LeftAndroidController::LeftController(world), stick);
  engine::GameObject& holder = world.create("Second");
  auto& second = holder.addComponent<game::LeftAndroidController>();
  EXPECT_EQ(game::LeftAndroidController::LeftController(world), &second);
  engine::World other;
  EXPECT_EQ(game::LeftAndroidController::LeftController(other), nullptr);
  world.destroy(holder);
  frame();
  EXPECT_EQ(game::LeftAndroidController::LeftController(world), nullptr);
}

class JoystickWithoutTrigger : public JoystickTest {
 protected:
  JoystickWithoutTrigger() : JoystickTest(false) {}
};

TEST_F(JoystickWithoutTrigger, WarnsOnceAndStaysStill) {
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "JoystickArea GameObject Does not have Event Trigger Attached to it");
  EXPECT_FALSE(stick->enabled);
  touch.touchDown(0, kCentre);
  touch.touchMove(0, kCentre + glm::vec2(60, 0));
  frame();
  stick->OnDrag(kCentre + glm::vec2(60, 0));
  frame();
  EXPECT_EQ(stick->FinalDirection, glm::vec3(0.0f));
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
