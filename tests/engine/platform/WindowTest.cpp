// The window and its context: size in pixels, and the messages for a machine without a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/PlatformError.h"
#include "engine/platform/Window.h"

namespace {

TEST(WindowTest, OffscreenWindowHasACoreContextOfTheAskedSize) {
  engine::WindowOptions o;
  o.width = 320;
  o.height = 180;
  engine::Window w(o);
  EXPECT_EQ(w.drawableSize(), glm::ivec2(320, 180));
  EXPECT_NE(w.glVersion().find("Core Profile"), std::string::npos) << w.glVersion();
  w.setFullscreen(true);
  EXPECT_TRUE(w.fullscreen());
  w.setFullscreen(false);
  EXPECT_FALSE(w.fullscreen());
}

TEST(WindowTest, NoDisplaySaysSoAndPointsToHeadless) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  const std::string keep = old ? old : "";
  // A driver that does not exist, and no driver asked for on a machine without a display:
  // SDL would fall back on its invisible offscreen driver, which must not count as a display.
  for (const char* driver : {"no-such-display", ""}) {
    if (*driver) {
      setenv("SDL_VIDEODRIVER", driver, 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
      setenv("DISPLAY", ":97", 1);
      unsetenv("WAYLAND_DISPLAY");
    }
    try {
      engine::Window w;
      ADD_FAILURE() << "a window opened without a display (driver \"" << driver << "\")";
    } catch (const engine::PlatformError& e) {
      EXPECT_EQ(e.kind(), engine::PlatformError::Kind::NoDisplay) << driver;
      EXPECT_NE(std::string(e.what()).find("--headless"), std::string::npos) << e.what();
    }
  }
  setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
}

TEST(WindowTest, OldOpenGLNamesWhatWasFound) {
  // Mesa reports the version it is told to, and below 3.3 no core context can be had. The
  // driver reads that when it first starts in a process, so the window opens in a fresh one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("MESA_GL_VERSION_OVERRIDE", "3.1", 1);
        try {
          engine::Window w;
          std::fprintf(stderr, "a window opened on OpenGL %s\n", w.glVersion().c_str());
          std::exit(1);
        } catch (const engine::PlatformError& e) {
          std::fprintf(stderr, "%s\n", e.what());
          std::exit(e.kind() == engine::PlatformError::Kind::OldOpenGL ? 0 : 1);
        }
      },
      ::testing::ExitedWithCode(0), "needs OpenGL 3.3.*offers OpenGL 3\\.1");
}

}  // namespace
