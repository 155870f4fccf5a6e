// A fighter steered by a real device path: SDL's virtual game controller through the event
// pump into the input axes and buttons, which the keyboard step of the fight scene's player
// reads; fingers pushed as SDL touch events driving the on-screen joystick; and the fight's
// touch controls letting go when the window loses the focus under a finger.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "game/content/FighterContent.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "game/menu/MenuProgress.h"
#include "game/scenes/GamePlayScene.h"
#include "game/touch/LeftAndroidController.h"
#include "game/touch/TouchButtonLook.h"

namespace {

void frames(engine::World& world, int n) {
  for (int i = 0; i < n; ++i) world.tick(1.0f / 60.0f);
}

TEST(FighterDevicesTest, VirtualPadSteersAndPunches) {
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  game::FighterContent content(engine::assetsDir());
  engine::World world(7);
  world.log().setStderr(false);
  world.addSystem(std::make_unique<engine::EventPump>(nullptr));
  game::leaveProgressForFight(world.prefs());
  game::GamePlayScene scene;
  game::GamePlayScene::add(world, content, {}, [&scene](game::GamePlayScene& s) { scene = s; });
  world.scenes().load(game::GamePlayScene::kName);
  // The player's fighter reads the keyboard step once the round runs.
  for (int i = 0; i < 60 * 60 && !(scene.fkManage && scene.fkManage->RoundStarted); ++i) frames(world, 1);
  ASSERT_TRUE(scene.fkManage && scene.fkManage->RoundStarted) << "the round never started";
  const game::FighterRig& red = scene.playerRigs[static_cast<std::size_t>(scene.setup->playerIndex())];
  auto* pump = world.system<engine::EventPump>();

  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  frames(world, 30);
  ASSERT_EQ(pump->controllerCount(), 1);
  EXPECT_EQ(red.stats->Dir, 0.0f);

  // Stick to the left: the record's sideways intent follows the smoothed axis to -1.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  frames(world, 30);
  EXPECT_LT(red.stats->Dir, -0.9f);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  frames(world, 30);
  EXPECT_EQ(red.stats->Dir, 0.0f);

  // A: a punch leaves the guard.
  const std::string before = red.animator->currentState().name;
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  bool punched = false, attacking = false;
  for (int i = 0; i < 40; ++i) {
    frames(world, 1);
    punched |= red.stats->Punch;
    attacking |= red.animator->currentState().name != before;
  }
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  EXPECT_TRUE(punched);
  EXPECT_TRUE(attacking) << "the animator stayed in " << before;

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  frames(world, 2);
  EXPECT_EQ(pump->controllerCount(), 0);
}

TEST(FighterDevicesTest, PushedFingersDriveTheOnScreenJoystick) {
  engine::WindowOptions wo;
  wo.width = 640;
  wo.height = 360;
  engine::Window window(wo);
  engine::World world;
  world.addSystem(std::make_unique<engine::EventPump>(&window));
  engine::EventSystem::install(world).setScreenSize({640.0f, 360.0f});
  engine::GameObject& canvas = world.create("Canvas");
  canvas.addComponent<engine::Canvas>();
  engine::GameObject& area = world.create("JoystickArea", canvas);
  auto& rect = area.addComponent<engine::Image>();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {0.5f, 1.0f};
  rect.size = {0.0f, 0.0f};
  area.addComponent<engine::EventTrigger>();
  engine::GameObject& base = world.create("Base", area);
  base.addComponent<engine::Image>().raycastTarget = false;
  engine::GameObject& knob = world.create("Knob", area);
  knob.addComponent<engine::Image>().raycastTarget = false;
  auto& stick = area.addComponent<game::LeftAndroidController>();
  stick.JoyStickBackground = &base;
  stick.JoyStick = &knob;
  stick.MaxStickDistance = 50.0f;
  frames(world, 1);

  auto finger = [](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 3;
    e.tfinger.x = x / 640.0f;
    e.tfinger.y = y / 360.0f;
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 100.0f, 200.0f);
  frames(world, 1);
  // 640x360 lays the canvas out at half scale: a travel of 50 reference pixels is 25 on screen.
  finger(SDL_FINGERMOTION, 112.5f, 200.0f);
  frames(world, 1);
  EXPECT_NEAR(stick.FinalDirection.x, 0.5f, 1e-3f);
  EXPECT_NEAR(stick.FinalDirection.y, 0.0f, 1e-3f);
  finger(SDL_FINGERMOTION, 100.0f, 100.0f);  // beyond the radius, straight up the screen
  frames(world, 1);
  EXPECT_NEAR(stick.FinalDirection.y, 1.0f, 1e-3f);
  finger(SDL_FINGERUP, 100.0f, 100.0f);
  frames(world, 1);
  EXPECT_EQ(stick.FinalDirection, glm::vec3(0.0f));
}

// A thumb on PUNCH and one on the joystick when the player switches away: nothing of the fight's
// touch controls may stay held when the player comes back, and the next touch works as ever.
TEST(FighterDevicesTest, FocusLossLetsGoOfTheTouchControlsAndTheNextTouchWorks) {
  constexpr glm::vec2 kScreen{640.0f, 360.0f};
  engine::WindowOptions wo;
  wo.width = int(kScreen.x);
  wo.height = int(kScreen.y);
  engine::Window window(wo);
  game::FighterContent content(engine::assetsDir());
  engine::World world(11);
  world.log().setStderr(false);
  world.addSystem(std::make_unique<engine::EventPump>(&window));
  engine::EventSystem& ui = engine::EventSystem::install(world);
  ui.setScreenSize(kScreen);
  game::leaveProgressForFight(world.prefs());
  game::GamePlaySettings settings;
  settings.play.controls = game::ControlSetUp::Mobile;
  game::GamePlayScene scene;
  game::GamePlayScene::add(world, content, settings, [&scene](game::GamePlayScene& s) { scene = s; });
  world.scenes().load(game::GamePlayScene::kName);
  for (int i = 0; i < 60 * 60 && !(scene.fkManage && scene.fkManage->RoundStarted); ++i) frames(world, 1);
  ASSERT_TRUE(scene.fkManage && scene.fkManage->RoundStarted) << "the round never started";
  frames(world, 2);
  game::User_Stats& red = *scene.fkManage->LocalPlayer->getComponent<game::User_Stats>();
  engine::GameObject* punch = world.findByName("PUNCHButton");
  ASSERT_NE(punch, nullptr);
  auto& look = *punch->getComponent<game::TouchButtonLook>();
  auto& stick = *world.findByName("JoystickArea")->getComponent<game::LeftAndroidController>();
  const glm::vec2 punchAt = punch->getComponent<engine::UIElement>()->screenRect().center();
  const glm::vec2 stickAt{120.0f, 250.0f};

  auto finger = [&](Uint32 type, SDL_FingerID id, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / kScreen.x;
    e.tfinger.y = at.y / kScreen.y;
    SDL_PushEvent(&e);
  };
  auto focus = [&](bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(window.sdlWindow());
    SDL_PushEvent(&e);
  };

  finger(SDL_FINGERDOWN, 40, punchAt);
  finger(SDL_FINGERDOWN, 41, stickAt);
  frames(world, 1);
  finger(SDL_FINGERMOTION, 41, stickAt + glm::vec2(60.0f, 0.0f));
  frames(world, 2);
  ASSERT_TRUE(look.pressed());
  ASSERT_TRUE(red.Punch);
  ASSERT_GT(stick.FinalDirection.x, 0.9f);

  focus(false);
  frames(world, 2);
  EXPECT_FALSE(look.pressed()) << "PUNCH still looks pressed";
  EXPECT_FALSE(red.Punch) << "the fighter still punches";
  EXPECT_EQ(stick.FinalDirection, glm::vec3(0.0f)) << "the joystick still pushes";
  EXPECT_EQ(red.Dir, 0.0f);
  EXPECT_EQ(world.input().touchCount(), 0);
  EXPECT_EQ(ui.pressedBy(0), nullptr);
  EXPECT_EQ(ui.pressedBy(1), nullptr);

  // The fingers lift while the window is away: those lifts reach nothing. Back again, a
  // fresh touch on PUNCH presses it and its lift lets go.
  finger(SDL_FINGERUP, 40, punchAt);
  finger(SDL_FINGERUP, 41, stickAt);
  focus(true);
  frames(world, 1);
  finger(SDL_FINGERDOWN, 42, punchAt);
  frames(world, 1);
  EXPECT_TRUE(look.pressed());
  EXPECT_TRUE(red.Punch);
  finger(SDL_FINGERUP, 42, punchAt);
  frames(world, 1);
  EXPECT_FALSE(look.pressed());
  EXPECT_FALSE(red.Punch);
}

}  // namespace
