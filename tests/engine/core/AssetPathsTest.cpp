#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/AssetPaths.h"

namespace {

namespace fs = std::filesystem;

// The program finds its data wherever it is started from: the build folder sits below the
// source tree, whose assets/ it must find without help.
TEST(AssetPaths, FoundFromTheProgramsOwnPathWhateverTheWorkingFolder) {
  const char* before = std::getenv("RINGSIDE_ASSETS");
  const std::string saved = before ? before : "";
  const fs::path cwd = fs::current_path();

  ::setenv("RINGSIDE_ASSETS", "/somewhere/else", 1);
  EXPECT_EQ(engine::assetsDir(), "/somewhere/else");

  ::setenv("RINGSIDE_ASSETS", "", 1);
  fs::current_path("/");
  const std::string found = engine::assetsDir();
  fs::current_path(cwd);
  EXPECT_EQ(fs::weakly_canonical(found), fs::weakly_canonical(RINGSIDE_SOURCE_ASSETS));

  if (before) ::setenv("RINGSIDE_ASSETS", saved.c_str(), 1);
  else ::unsetenv("RINGSIDE_ASSETS");
}

}  // namespace
