// The window runner: the --size grammar and bounds, and screenshots of a chosen frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stb_image.h>

#include "app/GameWindow.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "game/Game.h"
#include "tests/engine/core/Probe.h"

namespace {

namespace fs = std::filesystem;

// Each text goes through parseWindowSize, and only whether it yields a size is compared here; the
// last check pins which number lands in x and which in y.
TEST(WindowRunnerTest, SizeMustBeWidthByHeightWithinBounds) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Both ends of each range count as valid: 320x180 and 7680x4320 pass, while 319, 179, 7681 and
  // 4321 each fail with the other side in range. The remaining rows need the whole text to match,
  // so a capital X, a leading space, a sign, a third number or a letter among the digits is
  // refused. 99999999999 does not fit in 32 bits and must be refused, not wrapped into range.
  const Case cases[] = {
      {"1280x720", true},   {"320x180", true},    {"7680x4320", true},  {"319x180", false},
      {"320x179", false},   {"7681x4320", false}, {"7680x4321", false}, {"1280X720", false},
      {"1280x", false},     {"x720", false},      {"12a0x720", false},  {" 1280x720", false},
      {"-1280x720", false}, {"1280x720x3", false}, {"", false},         {"99999999999x720", false},
  };
  for (const Case& c : cases) EXPECT_EQ(parseWindowSize(c.text).has_value(), c.ok) << '"' << c.text << '"';
  EXPECT_EQ(parseWindowSize("640x360"), glm::ivec2(640, 360));
}

// A lit box before the camera: something to take a picture of.
void buildScene(engine::World& world) {
  // The camera keeps its default rotation and so looks along +Z; from z = -4 the unit box at the
  // origin is straight ahead.
  engine::GameObject& cam = world.create("Camera");
  cam.setTag("MainCamera");
  cam.addComponent<engine::Camera>();
  cam.transform().setPosition({0, 0, -4});
  engine::GameObject& box = world.create("Box");
  box.addComponent<engine::MeshRenderer>().mesh = engine::shapes::shared(engine::shapes::box(glm::vec3(1.0f)));
}

// Width and height from a PNG's header.
glm::ivec2 pngSize(const fs::path& p) {
  // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type, 4 bytes each, so
  // width sits at byte 16 and height at byte 20. The buffer starts zeroed, so a missing file fails
  // the signature test and gives 0 by 0.
  std::ifstream in(p, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  // PNG integers are big-endian: a width of 400 is stored as 0, 0, 1, 144, and 1 << 8 | 144 gives
  // 400.
  auto be = [&](int o) { return int(h[o]) << 24 | int(h[o + 1]) << 16 | int(h[o + 2]) << 8 | int(h[o + 3]); };
  return {be(16), be(20)};
}

TEST(WindowRunnerTest, ScreenshotOfTheAskedFrameAtTheAskedSize) {
  // The process id keeps test processes running side by side from sharing a picture.
  const fs::path shot = fs::temp_directory_path() / ("ringside_shot_" + std::to_string(::getpid()) + ".png");
  WindowRunOptions o;
  o.size = {400, 240};
  o.screenshot = shot.string();
  o.frames = 5;
  WindowRunner runner(o);
  engine::World world;
  buildScene(world);
  std::ostringstream err;
  EXPECT_EQ(runner.run(world, err), 0) << err.str();
  EXPECT_EQ(world.time().frameCount, 5u);
  // Five steps of 1/60 s give about 0.0833 s, however long the frames really took to draw.
  EXPECT_NEAR(world.time().realTime, 5.0 / 60.0, 1e-6) << "a screenshot run steps a fixed frame time";
  EXPECT_EQ(pngSize(shot), glm::ivec2(400, 240));
  fs::remove(shot);

  // Only the path and frame count differ from the run that worked, so the status of 1 comes from
  // the picture that cannot be written.
  WindowRunOptions bad = o;
  bad.screenshot = "/nonexistent-folder/shot.png";
  bad.frames = 1;
  engine::World other;
  buildScene(other);
  WindowRunner second(bad);
  EXPECT_EQ(second.run(other, err), 1);
  EXPECT_NE(err.str().find("/nonexistent-folder/shot.png"), std::string::npos) << err.str();
}

TEST(WindowRunnerTest, AQuitAskedMidFrameEndsTheLoopAfterTheFrameSavedTheStore) {
  const fs::path dir = fs::temp_directory_path() / ("ringside_quit_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  WindowRunOptions o;
  o.size = {320, 180};
  o.vsync = false;
  o.frames = 10;  // a loop that ignores the quit stops here instead of hanging
  WindowRunner runner(o);
  enginetest::Probe::Calls calls;  // outlives the world, whose end calls onDestroy
  engine::World world;
  world.prefs().open(dir.string());
  buildScene(world);
  auto& quitter = world.create("Quitter").addComponent<enginetest::Probe>(calls, "quitter");
  world.create("Later").addComponent<enginetest::Probe>(calls, "later");
  quitter.atFrame = [&] {
    // The frame count is already 3 inside the third frame's callback, so the write and the quit
    // happen in that frame alone.
    if (world.time().frameCount != 3) return;
    world.prefs().setInt("coins", 1000);
    world.requestQuit();
  };
  std::ostringstream err;
  EXPECT_EQ(runner.run(world, err), 0) << err.str();
  // Stopping at 3 and not at the limit of 10 shows that the quit ended the loop.
  EXPECT_EQ(world.time().frameCount, 3u);
  EXPECT_EQ(enginetest::countOf(calls, "later.frame"), 3) << "the frame that asked ran to its end";
  // A new store reads from disk, so finding 1000 proves the value was saved without the test
  // calling save.
  EXPECT_EQ(engine::PrefStore(dir.string()).getInt("coins"), 1000);
  fs::remove_all(dir);
}

TEST(WindowRunnerTest, WatchModeInAWindowShowsTheFight) {
  const fs::path shot = fs::temp_directory_path() / ("ringside_watch_" + std::to_string(::getpid()) + ".png");
  Options o;
  o.watch = true;
  o.size = {640, 360};
  o.screenshot = shot.string();
  o.frames = 700;  // past the intro close-ups, the round under way
  std::ostringstream out, err;
  game::Game game;
  ASSERT_EQ(runGameInWindow(o, game, 3, out, err), 0) << err.str();
  int w = 0, h = 0, n = 0;
  // The final 3 makes stb_image convert to three channels whatever the file holds, which the
  // stride of 3 below relies on.
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << "no picture at " << shot;
  EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(640, 360));
  // Not a blank frame: the lit canvas (bright) and the dark hall both show.
  int bright = 0, dark = 0;
  // The sum of the channels runs from 0 to 765, so bright means an average above 166 and dark one
  // below 50. Each kind must cover more than a twentieth of the picture: 11520 of 230400 pixels.
  for (int i = 0; i < w * h; ++i) {
    int l = px[i * 3] + px[i * 3 + 1] + px[i * 3 + 2];
    bright += l > 500;
    dark += l < 150;
  }
  stbi_image_free(px);
  EXPECT_GT(bright, w * h / 20);
  EXPECT_GT(dark, w * h / 20);
  fs::remove(shot);
}

TEST(WindowRunnerTest, WatchWithoutADisplaySuggestsHeadless) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string keep = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  std::ostringstream err;
  Options o;
  o.watch = true;
  std::ostringstream out;
  game::Game game;
  EXPECT_EQ(runGameInWindow(o, game, 3, out, err), 1);
  EXPECT_NE(err.str().find("--headless"), std::string::npos) << err.str();
  setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
}

}  // namespace
