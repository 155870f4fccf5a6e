// Web addresses reach xdg-open as one argument, never through a shell.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/UrlOpener.h"

namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ringside_url_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  // An xdg-open stand-in that writes its arguments, one a line, to args.txt.
  void fakeXdgOpen() {
    fs::path script = dir / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir / "args.tmp").string()
                          << "\"\nmv \"" << (dir / "args.tmp").string() << "\" \"" << (dir / "args.txt").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  }
  std::string waitForArgs() {
    for (int i = 0; i < 200 && !fs::exists(dir / "args.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "args.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  fs::path dir;
  std::string oldPath;
};

TEST_F(UrlOpenerTest, AddressArrivesAsOneUntouchedArgument) {
  fakeXdgOpen();
  const std::string url = "https://example.test/privacy?a=1&b=$(touch " + (dir / "pwned").string() + ");x";
  std::string error;
  ASSERT_TRUE(engine::openUrl(url, &error)) << error;
  EXPECT_EQ(waitForArgs(), url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(UrlOpenerTest, RefusesWhatIsNotAWebAddressAndSaysWhenXdgOpenIsMissing) {
  std::string error;
  for (const char* bad : {"file:///etc/passwd", "-h", "", "javascript:alert(1)"}) {
    EXPECT_FALSE(engine::openUrl(bad, &error)) << bad;
    EXPECT_NE(error.find("not a web address"), std::string::npos) << error;
  }
  setenv("PATH", dir.c_str(), 1);  // a folder without xdg-open
  EXPECT_FALSE(engine::openUrl("https://example.test/", &error));
  EXPECT_NE(error.find("xdg-open"), std::string::npos) << error;
}

}  // namespace
