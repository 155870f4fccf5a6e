/*
 * Checks where a log line goes: to stderr, to the file and to listeners, each with its own lowest
 * level, and how the file is opened, flushed, limited and continued. The fixture gives a test its
 * own temporary folder, and the tests read the log file back from there as plain text. Stderr is
 * either captured for a check or switched off. Debug lines may wait in memory, so a test that ends
 * on one closes the file before reading it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/UserPaths.h"

namespace fs = std::filesystem;

namespace {

// A file that is missing or can't be opened gives an empty string, just as an empty file does.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Holds what the log writes to std::cerr. The stream is swapped rather than the descriptor
// (GoogleTest's CaptureStderr): the web build's dup() cannot copy the standard streams and its
// dup2() reopens the capture file by path, so under node that capture holds nothing and closes
// the process's own stderr.
struct CerrCapture {
  // Must stay above old: members are set up in the order they are declared, and old's initializer
  // already uses this buffer.
  std::ostringstream text;
  std::streambuf* old = std::cerr.rdbuf(text.rdbuf());
  // Runs before text is destroyed, so std::cerr is never left pointing at a buffer that is gone.
  ~CerrCapture() { std::cerr.rdbuf(old); }
  CerrCapture() = default;
  // A copy would put the old buffer back when it ended, cutting off a capture still in use.
  CerrCapture(const CerrCapture&) = delete;
  CerrCapture& operator=(const CerrCapture&) = delete;
};

struct LogFiles : testing::Test {
  fs::path dir;
  void SetUp() override {
    // The process id and the test's name keep runs at the same time apart. The folder is named and
    // cleared here but not made; a test that needs it to exist makes it.
    dir = fs::temp_directory_path() / ("ringside-log-" + std::to_string(::getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(LogFiles, EachSinkKeepsItsOwnMinimumLevel) {
  using L = engine::LogLevel;
  struct Case {
    L level;
    bool toStderr, toFile, toListener, toErrorListener;
  };
  // Defaults: stderr Warning and up, the file every line, a listener every line unless it
  // asked for less.
  const Case cases[] = {
      {L::Debug, false, true, true, false},
      {L::Info, false, true, true, false},
      {L::Warning, true, true, true, false},
      {L::Error, true, true, true, true},
  };
  fs::create_directories(dir);
  for (const Case& c : cases) {
    const std::string name(engine::logLevelName(c.level));
    const fs::path file = dir / (name + ".log");
    engine::Log log;
    ASSERT_TRUE(log.openFile(file.string()));
    std::vector<std::string> heard, heardErrors;
    // The line is copied into a string, so nothing depends on how long the view stays valid after
    // the call.
    log.addListener([&](L, std::string_view line) { heard.emplace_back(line); });
    log.addListener([&](L, std::string_view line) { heardErrors.emplace_back(line); }, L::Error);
    std::string err;
    {
      // The capture covers the write alone, so std::cerr is itself again before any check can
      // report a failure.
      CerrCapture capture;
      log.write(c.level, "0.6666667");
      err = capture.text.str();
    }
    log.closeFile();
    // Stderr gets the bare text and a newline, the file puts the level's name in brackets before
    // it, and a listener gets the text with no newline.
    EXPECT_EQ(err, c.toStderr ? "0.6666667\n" : "") << name;
    EXPECT_EQ(readFile(file), c.toFile ? "[" + name + "] 0.6666667\n" : "") << name;
    EXPECT_EQ(heard, c.toListener ? std::vector<std::string>{"0.6666667"} : std::vector<std::string>{}) << name;
    EXPECT_EQ(heardErrors, c.toErrorListener ? std::vector<std::string>{"0.6666667"} : std::vector<std::string>{})
        << name;
  }
}

TEST_F(LogFiles, SinkLevelsMoveAndAListenerCanBeRemoved) {
  using L = engine::LogLevel;
  fs::create_directories(dir);
  const fs::path file = dir / "ringside.log";
  engine::Log log;
  ASSERT_TRUE(log.openFile(file.string()));
  log.setFileLevel(L::Debug);
  log.setStderrLevel(L::Info);
  std::vector<std::string> heard;
  const int id = log.addListener([&](L, std::string_view line) { heard.emplace_back(line); }, L::Warning);
  {
    CerrCapture capture;
    // The debug line goes to the file alone and the info line to stderr as well. With stderr off,
    // the error reaches the file and the listener, though its level would have passed. The last
    // warning comes after the removal and so reaches the file alone.
    log.debug("balance 0.5");
    log.info("Reselecting first input");
    log.setStderr(false);
    log.error("quiet");
    log.removeListener(id);
    log.warning("after removal");
    EXPECT_EQ(capture.text.str(), "Reselecting first input\n");
  }
  log.closeFile();
  EXPECT_EQ(readFile(file), "[debug] balance 0.5\n[info] Reselecting first input\n[error] quiet\n[warning] after removal\n");
  EXPECT_EQ(heard, std::vector<std::string>{"quiet"});
}

TEST_F(LogFiles, AnInfoLineReachesTheFileAtOnceWithTheDebugLinesBeforeIt) {
  fs::create_directories(dir);
  const fs::path file = dir / "ringside.log";
  engine::Log log;
  log.setStderr(false);
  ASSERT_TRUE(log.openFile(file.string()));
  log.debug("0.95333374");
  log.debug("0.9380964");
  log.info("round over");
  EXPECT_EQ(readFile(file), "[debug] 0.95333374\n[debug] 0.9380964\n[info] round over\n") << "read while open";
  // No info line follows this one, so closing the file is what has to write it out.
  log.debug("after");
  log.closeFile();
  EXPECT_EQ(readFile(file), "[debug] 0.95333374\n[debug] 0.9380964\n[info] round over\n[debug] after\n");
}

TEST_F(LogFiles, TheDefaultFileIsInTheStateFolderWithLevelPrefixes) {
  const char* old = std::getenv("XDG_STATE_HOME");
  // Copied because setenv may make the pointer from getenv invalid. Later, old is just tested for
  // null, to tell a variable that was unset from one that was empty.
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
  // A second Log on the same path stands for the next run of the program.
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
  // The folder doesn't exist yet, so openFile has to make it.
  ASSERT_TRUE(log.openFile(file.string()));
  const std::string line(100, 'x');
  // A line takes 109 or 110 bytes with its prefix, number and newline, so 30 of them come to about
  // 3,300 bytes and pass the limit more than once.
  for (int i = 0; i < 30; ++i) log.info(line + std::to_string(i));
  EXPECT_LE(fs::file_size(file), 1024u);
  const std::string text = readFile(file);
  // Searching backwards from position 0 can match only at the very start, so this checks what the
  // file begins with.
  EXPECT_EQ(text.rfind("[info] the log passed 1024 bytes and was started afresh\n", 0), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find(line + "29\n"), std::string::npos) << "the newest line is kept";

  // A file left too big by an earlier run is emptied when opened.
  log.closeFile();
  // The temporary stream closes at the end of the statement, so the 2000 extra bytes are on disk
  // before the log opens the file.
  std::ofstream(file, std::ios::app) << std::string(2000, 'y');
  ASSERT_TRUE(log.openFile(file.string()));
  log.info("fresh");
  // Emptying at opening leaves no notice line, unlike passing the limit while writing.
  EXPECT_EQ(readFile(file), "[info] fresh\n");
}

TEST_F(LogFiles, AnUnwritablePathLeavesTheLogGoing) {
  fs::create_directories(dir);
  // A plain file stands where the path needs a folder, so the opening fails whatever rights the
  // user running the test has.
  std::ofstream(dir / "not-a-folder") << "x";
  engine::Log log;
  log.setStderr(false);
  std::vector<std::string> lines;
  log.addListener([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  EXPECT_FALSE(log.openFile((dir / "not-a-folder" / "ringside.log").string()));
  // After a failed opening there is no path to report, and the other sinks go on working.
  EXPECT_EQ(log.filePath(), "");
  log.info("still logging");
  EXPECT_EQ(lines, std::vector<std::string>{"still logging"});
}

}  // namespace
