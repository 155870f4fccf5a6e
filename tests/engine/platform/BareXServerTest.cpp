// F11 and Alt+Enter on an X server with no window manager (a kiosk, a bare Xvfb): SDL asks a
// window manager for full screen, and with none the window kept its size while SDL drew for
// the display's. Here the window the server shows must cover the display and come back, and
// the drawable must match it each time. Needs Xvfb; without it the test is skipped.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"

// Last: Xlib's macros (None, Bool, ...) would break any header after it.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

constexpr glm::ivec2 kDisplay{1600, 900};
constexpr glm::ivec2 kWindow{640, 360};

class BareXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(kDisplay.x) + "x" + std::to_string(kDisplay.y) + "x24";
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  void TearDown() override {
    window.reset();
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  void key(SDL_Scancode sc, Uint16 mods = 0) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = sc;
      e.key.keysym.mod = mods;
      SDL_PushEvent(&e);
    }
    world.tick(1.0f / 60.0f);
  }
  // What the X server shows of the window (a round trip, so every request before it counts).
  glm::ivec2 shown() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11) return {0, 0};
    XWindowAttributes a{};
    XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a);
    return {a.width, a.height};
  }

  pid_t server_ = -1;
  engine::World world;
  std::unique_ptr<engine::Window> window;
};

TEST_F(BareXServer, FullScreenKeysCoverTheDisplayAndComeBack) {
  engine::WindowOptions o;
  o.width = kWindow.x;
  o.height = kWindow.y;
  window = std::make_unique<engine::Window>(o);
  world.addSystem(std::make_unique<engine::EventPump>(window.get()));
  world.tick(1.0f / 60.0f);
  ASSERT_EQ(shown(), kWindow);

  key(SDL_SCANCODE_F11);
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(shown(), kDisplay);
  EXPECT_EQ(window->drawableSize(), kDisplay);

  key(SDL_SCANCODE_RETURN, KMOD_LALT);
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(shown(), kWindow);
  EXPECT_EQ(window->drawableSize(), kWindow);

  // A size asked for in full screen waits for it to end.
  key(SDL_SCANCODE_F11);
  window->setSize({800, 450});
  world.tick(1.0f / 60.0f);
  EXPECT_EQ(shown(), kDisplay);
  key(SDL_SCANCODE_F11);
  EXPECT_EQ(shown(), glm::ivec2(800, 450));
  EXPECT_EQ(window->drawableSize(), glm::ivec2(800, 450));
}

TEST_F(BareXServer, AWindowStartedInFullScreenCoversTheDisplayAndLeavesToItsSize) {
  engine::WindowOptions o;
  o.width = kWindow.x;
  o.height = kWindow.y;
  o.fullscreen = true;
  window = std::make_unique<engine::Window>(o);
  world.addSystem(std::make_unique<engine::EventPump>(window.get()));
  world.tick(1.0f / 60.0f);
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(shown(), kDisplay);
  EXPECT_EQ(window->drawableSize(), kDisplay);

  key(SDL_SCANCODE_F11);
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(shown(), kWindow);
  EXPECT_EQ(window->drawableSize(), kWindow);
}

}  // namespace
