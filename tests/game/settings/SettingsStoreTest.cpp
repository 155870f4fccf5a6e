// The settings file: kept beside the progress, read back as written, and bad files kept aside
// or corrected without touching the progress.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"
#include "game/settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that contents compare byte for byte. A file that can't be opened gives an
// empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// test goes on to open the store. Earlier contents are replaced.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A run that stopped before TearDown could have left a folder of the same name, and its files
    // would be read as this test's settings.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Opens the store on dir, collecting what it reports.
  void open() {
    // Cleared first, so that after a second open() the list holds only that opening's lines.
    reports.clear();
    store.open(dir.string(), defaults, [this](const std::string& line) { reports.push_back(line); });
  }

  // The process id keeps test runs going on at the same time out of each other's folder. Members
  // are initialized in declaration order, so dir has to stay above file, which is built from it.
  const fs::path dir = fs::temp_directory_path() / ("ringside_settings_store_" + std::to_string(::getpid()));
  const fs::path file = dir / "settings.json";
  const engine::InputBindings defaults = engine::InputBindings::defaults();
  game::SettingsStore store;
  std::vector<std::string> reports;
};

TEST_F(SettingsStoreTest, WhatIsSavedIsReadBackAndAMissingFileGivesTheDefaults) {
  open();
  EXPECT_EQ(store.settings(), game::GameSettings{});
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(fs::exists(file)) << "nothing is written before a change";

  game::GameSettings s;
  s.music = {0.3f, true};
  s.ui.volume = 0.0f;
  s.fullscreen = true;
  s.windowWidth = 1920;
  s.windowHeight = 1080;
  s.vsync = false;
  s.graphicsQuality = "low";
  s.play = {game::ControlSetUp::Mobile, true, false};
  s.cameraShake = s.hitFlashes = false;
  s.largeHudText = true;
  s.remaps["Punch"].keys = {"P"};
  s.remaps["Back"].pad = {"Pad.Start"};
  store.set(s);
  ASSERT_TRUE(store.save());
  EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
  open();
  EXPECT_EQ(store.settings(), s);
  EXPECT_TRUE(reports.empty());
  // A file read without corrections leaves nothing to save, unlike a corrected one, which leaves
  // the store dirty.
  EXPECT_FALSE(store.dirty());
}

TEST_F(SettingsStoreTest, AnUnusableFileIsKeptAsideAndTheProgressBesideItIsUntouched) {
  // Each reason is a fragment to find in the reported line, not the whole line. 4294967297 is 2^32
  // + 1: cut to 32 bits it would become 1 and pass for the current version, so it has to be
  // reported as newer.
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"truncated", R"({"version": 1, "audio": {"music": 0.5)", "not JSON"},
      {"not an object", "[1, 2]", "no version"},
      {"no version", R"({"audio": {}})", "no version"},
      {"from a newer version", R"({"version": 2, "audio": {"music": 0.5}})", "newer version of the game (2)"},
      {"an older version", R"({"version": 0})", "unknown version 0"},
      {"a version past 32 bits", R"({"version": 4294967297})", "newer version"},
  };
  const std::string progress = R"({"version": 1, "ints": {"Coins": 1100}})";
  writeFile(dir / "prefs.json", progress);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(file, c.text);
    open();
    EXPECT_EQ(store.settings(), game::GameSettings{});
    // Asserted rather than expected, because the checks below index reports[0].
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(c.reason), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("settings.json.corrupt-1"), std::string::npos) << reports[0];
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readFile(dir / "settings.json.corrupt-1"), c.text) << "kept as it was";
    // Frees the name for the next case, which expects its own file to be kept under corrupt-1
    // again.
    fs::remove(dir / "settings.json.corrupt-1");
  }
  EXPECT_EQ(readFile(dir / "prefs.json"), progress);
}

TEST_F(SettingsStoreTest, BadFieldsAreCorrectedOneLineEachAndTheGoodOnesKept) {
  writeFile(file, R"({"version": 1,
    "audio": {"music": 1.5, "effects": 0.4, "ui": -0.01, "uiMuted": "yes", "loudness": 3},
    "display": {"width": 99999, "height": 180, "graphicsQuality": "ultra", "vsync": false},
    "play": {"controls": "gamepad", "blockToggle": true, "koSlowMotion": 0},
    "comfort": "none",
    "remaps": {"Punch": {"keys": ["K"]}, "Kick": {"keys": ["Pad.A"], "pad": ["Pad.Y"]},
               "Jump": {"keys": ["U"]}, "Block": {"keys": ["B"]}},
    "extra": true})");
  open();
  const game::GameSettings& s = store.settings();
  const game::GameSettings d;
  EXPECT_EQ(s.music.volume, 1.0f);
  EXPECT_EQ(s.effects.volume, 0.4f);
  EXPECT_EQ(s.ui, d.ui);
  // Width and height are judged separately: 99999 falls back to the default width while the height
  // beside it is kept.
  EXPECT_EQ(s.windowWidth, d.windowWidth);
  EXPECT_EQ(s.windowHeight, 180) << "exactly the smallest height is good";
  EXPECT_EQ(s.graphicsQuality, "auto");
  EXPECT_FALSE(s.vsync);
  EXPECT_EQ(s.play.controls, game::ControlSetUp::Keyboard);
  EXPECT_TRUE(s.play.blockToggle);
  // The number 0 is not taken as false, so the default stays.
  EXPECT_TRUE(s.play.koSlowMotion);
  // Since "comfort" is a string and not an object, its fields keep their defaults.
  EXPECT_TRUE(s.cameraShake);
  // Punch's K is Kick's default, Kick's "Pad.A" is not a key and Pad.Y is Dodge's; Jump is no
  // control: only Block's B is left.
  ASSERT_EQ(s.remaps.size(), 1u);
  EXPECT_EQ(s.remaps.at("Block").keys, std::vector<std::string>{"B"});

  // One fragment for each expected line. The space after "audio.ui" keeps it from matching the
  // audio.uiMuted line, and Kick appears twice because its keys and its pad button are refused for
  // different reasons. Comparing the counts as well catches extra lines that no fragment names.
  const std::vector<std::string> named = {"audio.music", "audio.ui ", "audio.uiMuted", "audio.loudness",
                                          "display.width", "display.graphicsQuality", "play.controls",
                                          "play.koSlowMotion", "\"comfort\"", "remaps.Punch", "remaps.Kick.keys",
                                          "remaps.Kick gives Pad.Y", "remaps.Jump", "\"extra\""};
  EXPECT_EQ(reports.size(), named.size());
  for (const std::string& n : named) {
    bool found = false;
    for (const std::string& r : reports) found = found || r.find(n) != std::string::npos;
    EXPECT_TRUE(found) << "no line names " << n;
  }
  EXPECT_TRUE(fs::exists(file)) << "a corrected file is not moved aside";
  // The corrections are in memory only until save() writes them, which is why the next opening has
  // nothing to report.
  EXPECT_TRUE(store.dirty());
  ASSERT_TRUE(store.save());
  open();
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(reports.empty()) << "the file was written back corrected: " << reports.front();
}

TEST_F(SettingsStoreTest, RemapsThatFreeEachOthersControlsAreBothKept) {
  // Kick takes X first, so Punch may take Kick's K.
  writeFile(file, R"({"version": 1, "remaps": {"Punch": {"keys": ["K"]}, "Kick": {"keys": ["X"]}}})");
  open();
  // Punch comes first in the file and asks for K, Kick's default key, yet nothing may be reported:
  // a remap is refused only if the control is still taken once the others have had their turn.
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(store.settings().remaps.size(), 2u);
}

TEST_F(SettingsStoreTest, ALeftoverTemporaryFileIsRemovedAndTheLastGoodFileRead) {
  game::GameSettings s;
  s.vsync = false;
  store.open(dir.string(), defaults);
  store.set(s);
  ASSERT_TRUE(store.save());
  // Stands for a save cut off midway: the temporary file breaks off inside a name while
  // settings.json beside it is complete. Opening has to read the complete one and remove the
  // other.
  writeFile(dir / "settings.json.tmp", "{\"version\": 1, \"disp");
  open();
  EXPECT_FALSE(store.settings().vsync);
  EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
}

}  // namespace
