#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/AssetPaths.h"

namespace {

namespace fs = std::filesystem;

// The program finds its data wherever it is started from: the build folder, wherever it is,
// leads to the source tree's assets/ without help.
TEST(AssetPaths, FoundFromTheProgramsOwnPathWhateverTheWorkingFolder) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "under node the program's own path is node's";
#endif
  const char* before = std::getenv("RINGSIDE_ASSETS");
  const std::string saved = before ? before : "";
  const fs::path cwd = fs::current_path();

  ::setenv("RINGSIDE_ASSETS", RINGSIDE_SOURCE_ASSETS, 1);
  EXPECT_EQ(engine::assetsDir(), RINGSIDE_SOURCE_ASSETS);

  ::setenv("RINGSIDE_ASSETS", "", 1);
  fs::current_path("/");
  const std::string found = engine::assetsDir();
  fs::current_path(cwd);
  EXPECT_EQ(fs::weakly_canonical(found), fs::weakly_canonical(RINGSIDE_SOURCE_ASSETS));

  if (before) ::setenv("RINGSIDE_ASSETS", saved.c_str(), 1);
  else ::unsetenv("RINGSIDE_ASSETS");
}

// Layouts a program can find itself in, each a folder tree under a fresh temporary root.
class AssetLayout : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("ringside-assets-" + std::to_string(::getpid()));
  void SetUp() override { fs::remove_all(root); }
  void TearDown() override { fs::remove_all(root); }
  std::string dataAt(const std::string& dir) {
    fs::create_directories(root / dir / "anim");
    return (root / dir).string();
  }
  std::string program(const std::string& path) { return (root / path).string(); }
};

TEST_F(AssetLayout, InstalledBeforeBuildTreeAndTheOverrideBeforeBoth) {
  const std::string installed = dataAt("usr/share/ringside");
  dataAt("usr/assets");  // a stray assets/ above bin/ loses to the installed share/ringside
  EXPECT_EQ(engine::findAssetsDir("", program("usr/bin/ringside")), installed);

  const std::string build = dataAt("build/assets");
  EXPECT_EQ(engine::findAssetsDir("", program("build/app/ringside")), build);
  EXPECT_EQ(engine::findAssetsDir("", program("build/tests/engine/core/core_tests")), build);
  EXPECT_EQ(engine::findAssetsDir(build, program("usr/bin/ringside")), build);

  // Nothing usable anywhere: the working folder's name, for the loader to report.
  EXPECT_EQ(engine::findAssetsDir("", program("opt/bin/ringside")), "assets");
  EXPECT_EQ(engine::findAssetsDir("", ""), "assets");
  // A share/ringside without anim/ is not taken for the game's data.
  fs::create_directories(root / "opt/share/ringside");
  EXPECT_EQ(engine::findAssetsDir("", program("opt/bin/ringside")), "assets");
}

TEST_F(AssetLayout, AnUnusableOverrideIsAnErrorNamingIt) {
  dataAt("usr/share/ringside");
  fs::create_directories(root / "empty");
  for (const std::string& bad : {(root / "missing").string(), (root / "empty").string()}) {
    try {
      engine::findAssetsDir(bad, program("usr/bin/ringside"));
      ADD_FAILURE() << bad << " was accepted";
    } catch (const std::runtime_error& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("RINGSIDE_ASSETS=" + bad), std::string::npos) << m;
      EXPECT_NE(m.find("anim"), std::string::npos) << m;
    }
  }
}

}  // namespace
