// The window and its context: size in pixels, and the messages for a machine without a display.
#include <gtest/gtest.h>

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
  std::string keep = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  try {
    engine::Window w;
    ADD_FAILURE() << "a window opened without a display";
  } catch (const engine::PlatformError& e) {
    EXPECT_EQ(e.kind(), engine::PlatformError::Kind::NoDisplay);
    EXPECT_NE(std::string(e.what()).find("--headless"), std::string::npos) << e.what();
  }
  setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
}

}  // namespace
