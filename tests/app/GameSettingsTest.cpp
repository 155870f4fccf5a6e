// The player's settings as the program starts the game: read from the data folder beside the
// progress, a bad file kept aside or put right in the log, the window told what they want,
// and --touch holding over the control scheme.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "game/Game.h"
#include "game/match/FKManage.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(data);
    setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);  // the log file
    std::ofstream(data / "prefs.json") << R"({"version": 1, "ints": {"Coins": 5000, "privacy": 1}})";
  }
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    fs::remove_all(root);
  }
  engine::World& start(int scene, bool touch = false) {
    game::GameOptions options;
    options.dataDir = data.string();
    options.firstScene = scene;
    options.touch = touch;
    engine::World& w = game.startWindowWorld(options, urls, out, err);
    w.log().setStderr(false);
    for (int frame = 0; frame < 3; ++frame) w.tick(1.0f / 60.0f);
    return w;
  }
  std::string logged() const { return readFile(root / "state" / "ringside" / "ringside.log"); }

  const fs::path root = fs::temp_directory_path() / ("ringside-game-settings-" + std::to_string(::getpid()));
  const fs::path data = root / "data";
  game::Game game;
  engine::RecordingUrlOpener urls;
  std::ostringstream out, err;
};

TEST_F(GameSettingsTest, ANewerFileIsKeptAsideAndABadValuePutRightTheWindowGettingTheRest) {
  std::ofstream(data / "settings.json") << R"({"version": 7, "display": {"fullscreen": true}})";
  start(1);
  EXPECT_NE(logged().find("newer version of the game (7)"), std::string::npos) << logged();
  EXPECT_TRUE(fs::exists(data / "settings.json.corrupt-1"));
  EXPECT_EQ(game.windowSettings(), game::WindowSettings{});

  std::ofstream(data / "settings.json") << R"({"version": 1, "audio": {"music": 7},
    "display": {"fullscreen": true, "width": 640, "height": 360, "graphicsQuality": "low"}})";
  start(1);
  EXPECT_NE(logged().find("setting audio.music 7 is not a number from 0 to 1"), std::string::npos) << logged();
  EXPECT_FALSE(fs::exists(data / "settings.json.corrupt-2"));
  const game::WindowSettings want{true, 640, 360, true, "low"};
  EXPECT_EQ(game.windowSettings(), want);
  // The menu writes the corrected file back; the progress keeps its own keys and values.
  EXPECT_NE(readFile(data / "settings.json").find("\"music\": 1.0"), std::string::npos);
  const std::string progress = readFile(data / "prefs.json");
  EXPECT_NE(progress.find("\"Coins\": 5000"), std::string::npos) << progress;
  EXPECT_EQ(progress.find("music"), std::string::npos) << progress;
}

TEST_F(GameSettingsTest, TouchFromTheCommandLineHoldsOverTheSettings) {
  std::ofstream(data / "settings.json") << R"({"version": 1, "play": {"controls": "keyboard", "blockToggle": true}})";
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "--touch" : "the settings alone");
    engine::World& w = start(2, touch);
    auto* fk = w.findObjectOfType<game::FKManage>();
    ASSERT_NE(fk, nullptr);
    EXPECT_EQ(fk->ControlScheme, touch ? game::ControlSetUp::Mobile : game::ControlSetUp::Keyboard);
    EXPECT_TRUE(fk->BlockToggle);
  }
}

}  // namespace

// The level measured for "auto" on the first start is kept for the next, and only the player's
// own game keeps it: a watched run plays on defaults and writes nothing.
TEST_F(GameSettingsTest, TheMeasuredGraphicsQualityIsKeptForTheNextStart) {
  start(0);
  ASSERT_TRUE(game.playsOnSavedSettings());
  EXPECT_EQ(game.windowSettings().graphicsQuality, "auto");
  game.keepGraphicsQuality("low");
  start(0);
  EXPECT_EQ(game.windowSettings().graphicsQuality, "low");
  EXPECT_NE(readFile(data / "settings.json").find(R"("graphicsQuality": "low")"), std::string::npos);

  game::GameOptions watch;
  watch.watch = true;
  game.startWindowWorld(watch, urls, out, err).log().setStderr(false);
  EXPECT_FALSE(game.playsOnSavedSettings());
  game.keepGraphicsQuality("full");
  start(0);
  EXPECT_EQ(game.windowSettings().graphicsQuality, "low");
}
