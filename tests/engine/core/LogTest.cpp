#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/UserPaths.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct LogFiles : testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ringside-log-" + std::to_string(::getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST(Log, LevelsFilterAndListenersGetTheBareLine) {
  engine::Log log;
  log.setStderr(false);
  std::vector<std::string> lines;
  int id = log.addListener([&](engine::LogLevel level, std::string_view line) {
    lines.push_back(std::string(engine::logLevelName(level)) + ":" + std::string(line));
  });
  log.debug("hidden by default");
  log.info("0.6666667");
  log.warning("Stick GameObject Does not have Event Trigger Attached to it");
  log.setMinLevel(engine::LogLevel::Error);
  log.warning("dropped");
  log.error("kept");
  log.removeListener(id);
  log.error("after removal");
  EXPECT_EQ(lines, std::vector<std::string>({"info:0.6666667",
                                             "warning:Stick GameObject Does not have Event Trigger Attached to it",
                                             "error:kept"}));
}

TEST_F(LogFiles, TheDefaultFileIsInTheStateFolderWithLevelPrefixes) {
  const char* old = std::getenv("XDG_STATE_HOME");
  std::string saved = old ? old : "";
  ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
  engine::Log log;
  log.setStderr(false);
  ASSERT_TRUE(log.openDefaultFile());
  EXPECT_EQ(fs::path(log.filePath()), dir / "ringside" / "ringside.log");
  EXPECT_EQ(engine::userStateDir(), (dir / "ringside").string());
  log.info("Reselecting first input");
  log.warning("0.5");
  log.closeFile();
  if (old)
    ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_STATE_HOME");

  EXPECT_EQ(readFile(dir / "ringside" / "ringside.log"), "[info] Reselecting first input\n[warning] 0.5\n");
  engine::Log again;
  again.setStderr(false);
  ASSERT_TRUE(again.openFile((dir / "ringside" / "ringside.log").string()));
  again.info("next run");
  EXPECT_EQ(readFile(dir / "ringside" / "ringside.log"),
            "[info] Reselecting first input\n[warning] 0.5\n[info] next run\n")
      << "a new run appends";
}

TEST_F(LogFiles, AFileThatPassesItsLimitStartsAfresh) {
  const fs::path file = dir / "ringside.log";
  engine::Log log;
  log.setStderr(false);
  log.setMaxFileBytes(1024);
  ASSERT_TRUE(log.openFile(file.string()));
  const std::string line(100, 'x');
  for (int i = 0; i < 30; ++i) log.info(line + std::to_string(i));
  EXPECT_LE(fs::file_size(file), 1024u);
  const std::string text = readFile(file);
  EXPECT_EQ(text.rfind("[info] the log passed 1024 bytes and was started afresh\n", 0), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find(line + "29\n"), std::string::npos) << "the newest line is kept";

  // A file left too big by an earlier run is emptied when opened.
  log.closeFile();
  std::ofstream(file, std::ios::app) << std::string(2000, 'y');
  ASSERT_TRUE(log.openFile(file.string()));
  log.info("fresh");
  EXPECT_EQ(readFile(file), "[info] fresh\n");
}

TEST_F(LogFiles, AnUnwritablePathLeavesTheLogGoing) {
  fs::create_directories(dir);
  std::ofstream(dir / "not-a-folder") << "x";
  engine::Log log;
  log.setStderr(false);
  std::vector<std::string> lines;
  log.addListener([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  EXPECT_FALSE(log.openFile((dir / "not-a-folder" / "ringside.log").string()));
  EXPECT_EQ(log.filePath(), "");
  log.info("still logging");
  EXPECT_EQ(lines, std::vector<std::string>{"still logging"});
}

}  // namespace
