// SDL's events reaching the world's input: keys, a virtual game controller plugged in and
// out, fingers and the mouse as touches, focus loss.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"

namespace {

constexpr glm::ivec2 kSize{640, 360};

class EventPumpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1); }
  void SetUp() override {
    engine::WindowOptions o;
    o.width = kSize.x;
    o.height = kSize.y;
    window = std::make_unique<engine::Window>(o);
    world.addSystem(std::make_unique<engine::EventPump>(window.get()));
    pump = world.system<engine::EventPump>();
    world.tick(1.0f / 60.0f);  // drains what the window's creation queued
  }
  void key(SDL_Scancode sc, bool down, Uint16 mods = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mods;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  void frame() { world.tick(1.0f / 60.0f); }
  // Plugs in a virtual game controller with every axis and button and opens it.
  void plugPad(int& index, SDL_Joystick*& joy) {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr) << SDL_GetError();
  }

  std::unique_ptr<engine::Window> window;
  engine::World world;
  engine::EventPump* pump = nullptr;
};

TEST_F(EventPumpTest, KeysDriveTheBoundAxesAndButtons) {
  engine::Input& in = world.input();
  struct Case {
    SDL_Scancode key;
    const char* axis;  // or nullptr for a button
    const char* button;
    float raw;
  };
  const Case cases[] = {
      {SDL_SCANCODE_LEFT, "Horizontal", nullptr, -1}, {SDL_SCANCODE_D, "Horizontal", nullptr, 1},
      {SDL_SCANCODE_UP, "Vertical", nullptr, 1},      {SDL_SCANCODE_S, "Vertical", nullptr, -1},
      {SDL_SCANCODE_J, nullptr, "Punch", 0},          {SDL_SCANCODE_K, nullptr, "Kick", 0},
      {SDL_SCANCODE_L, nullptr, "Block", 0},          {SDL_SCANCODE_SPACE, nullptr, "Dodge", 0},
  };
  for (const Case& c : cases) {
    key(c.key, true);
    frame();
    if (c.axis) {
      EXPECT_EQ(in.getAxisRaw(c.axis), c.raw) << SDL_GetScancodeName(c.key);
    } else {
      EXPECT_TRUE(in.getButtonDown(c.button)) << SDL_GetScancodeName(c.key);
    }
    key(c.key, false);
    frame();
    if (c.axis) {
      EXPECT_EQ(in.getAxisRaw(c.axis), 0.0f);
    } else {
      EXPECT_FALSE(in.getButton(c.button));
    }
  }
  key(SDL_SCANCODE_ESCAPE, true);
  frame();
  EXPECT_TRUE(in.backPressed());
}

// No window manager runs here: the drawable must follow the window into full screen and back
// to the size it had.
TEST_F(EventPumpTest, FullScreenKeysToggleTheWindowAndStayOutOfTheGame) {
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
  ASSERT_NE(glm::ivec2(display.w, display.h), kSize) << "the display must differ from the window to see a change";
  EXPECT_FALSE(window->fullscreen());
  key(SDL_SCANCODE_F11, true);
  frame();
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(window->drawableSize(), glm::ivec2(display.w, display.h));
  EXPECT_TRUE(world.input().keysDownThisFrame().empty());
  key(SDL_SCANCODE_F11, false);
  key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  frame();
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(window->drawableSize(), kSize);
  EXPECT_FALSE(world.input().getKey("Return"));
  key(SDL_SCANCODE_RETURN, false);
  key(SDL_SCANCODE_RETURN, true);  // Enter alone is a game key
  frame();
  EXPECT_TRUE(world.input().getKeyDown("Return"));
}

TEST_F(EventPumpTest, VirtualControllerDrivesInputAndReleasesOnUnplug) {
  engine::Input& in = world.input();
  int index = -1;
  SDL_Joystick* joy = nullptr;
  ASSERT_NO_FATAL_FAILURE(plugPad(index, joy));
  frame();
  ASSERT_EQ(pump->controllerCount(), 1) << "the plugged-in pad was not opened";

  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // stick pushed up
  SDL_JoystickUpdate();
  frame();
  EXPECT_TRUE(in.getButtonDown("Punch"));
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), 1.0f);

  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  SDL_JoystickUpdate();
  frame();
  EXPECT_FALSE(in.getButton("Punch"));
  EXPECT_TRUE(in.getButtonDown("Dodge"));
  EXPECT_TRUE(in.getKeyDown("Pad.Start"));

  // Unplugged while held: nothing stays pressed.
  SDL_JoystickClose(joy);
  SDL_JoystickDetachVirtual(index);
  frame();
  frame();
  EXPECT_EQ(pump->controllerCount(), 0);
  EXPECT_FALSE(in.getButton("Dodge"));
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
}

// A window's first frame does not wait for the pads: they start when asked, and a pad plugged
// in before that arrives on the next pump.
TEST(EventPumpPadsTest, PadsWaitForStartPadsAndThenArrive) {
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  engine::World world;
  world.addSystem(std::make_unique<engine::EventPump>(nullptr, /*padsNow=*/false));
  auto* pump = world.system<engine::EventPump>();
  world.tick(1.0f / 60.0f);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  EXPECT_EQ(pump->controllerCount(), 0);

  SDL_InitSubSystem(SDL_INIT_JOYSTICK);  // the test's own hold, to plug the pad in first
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  pump->startPads();
  pump->startPads();  // once is enough
  world.tick(1.0f / 60.0f);
  EXPECT_EQ(pump->controllerCount(), 1) << "the pad plugged in before the start was not opened";
  SDL_JoystickDetachVirtual(index);
  world.tick(1.0f / 60.0f);
  EXPECT_EQ(pump->controllerCount(), 0);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(EventPumpTest, FingersAndMouseArriveAsTouchesInScreenPixels) {
  engine::Input& in = world.input();
  finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 91, 0.75f, 0.1f);
  frame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touches()[0].id, 0);
  EXPECT_EQ(in.touches()[0].position, glm::vec2(160.0f, 180.0f));
  EXPECT_EQ(in.touches()[1].id, 1);
  EXPECT_EQ(in.touches()[1].position, glm::vec2(480.0f, 36.0f));

  finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 91, 0.75f, 0.1f);
  frame();
  ASSERT_EQ(in.pointerEvents().size(), 2u);
  EXPECT_EQ(in.pointerEvents()[0].type, engine::PointerEvent::Type::Move);
  EXPECT_EQ(in.pointerEvents()[0].position, glm::vec2(320.0f, 180.0f));
  EXPECT_EQ(in.pointerEvents()[1].type, engine::PointerEvent::Type::Up);
  // A new finger takes the lowest free id again.
  finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  frame();
  EXPECT_EQ(in.pointerEvents().back().id, 1);

  // The left mouse button is a touch of its own.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 100;
  e.button.y = 50;
  SDL_PushEvent(&e);
  frame();
  ASSERT_FALSE(in.pointerEvents().empty());
  EXPECT_EQ(in.pointerEvents().back().id, engine::kMousePointerId);
  EXPECT_EQ(in.pointerEvents().back().type, engine::PointerEvent::Type::Down);
  EXPECT_EQ(in.pointerEvents().back().position, glm::vec2(100.0f, 50.0f));
}

// A key, a pad's button and a finger held when the focus goes: all let go at once, the finger
// with a cancel, and the pad's button goes down again once it is pressed anew.
TEST_F(EventPumpTest, FocusLossReleasesEverythingAndRaisesTheFlag) {
  engine::Input& in = world.input();
  int index = -1;
  SDL_Joystick* joy = nullptr;
  ASSERT_NO_FATAL_FAILURE(plugPad(index, joy));
  frame();
  key(SDL_SCANCODE_RIGHT, true);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
  SDL_JoystickUpdate();
  finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f);
  frame();
  ASSERT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
  ASSERT_TRUE(in.getButton("Block"));
  ASSERT_EQ(in.touchCount(), 1);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = SDL_GetWindowID(window->sdlWindow());
  SDL_PushEvent(&e);
  frame();
  EXPECT_FALSE(pump->hasFocus());
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
  EXPECT_FALSE(in.getButton("Block"));
  const engine::PointerEvent cancel{engine::PointerEvent::Type::Cancel, 0, {320.0f, 180.0f}};
  EXPECT_EQ(in.pointerEvents(), std::vector<engine::PointerEvent>{cancel});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, engine::Touch::Phase::Ended);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  finger(SDL_FINGERUP, 12, 0.5f, 0.5f);  // its lift, after the focus came back, is no news
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_X, SDL_RELEASED);
  SDL_JoystickUpdate();
  frame();
  EXPECT_TRUE(pump->hasFocus());
  EXPECT_TRUE(in.pointerEvents().empty());
  EXPECT_EQ(in.touchCount(), 0);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
  SDL_JoystickUpdate();
  frame();
  EXPECT_TRUE(in.getButtonDown("Block"));
  SDL_JoystickClose(joy);
  SDL_JoystickDetachVirtual(index);
  frame();

  e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  frame();
  EXPECT_TRUE(pump->quitRequested());
  EXPECT_TRUE(world.quitRequested()) << "the close button asks the world to quit";
}

}  // namespace
