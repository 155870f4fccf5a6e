// The crash listener: crash files from real crashes in a child process, error lines as
// non-fatal entries, the folder's upkeep.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/platform/CrashListener.h"

namespace {

namespace fs = std::filesystem;
using engine::CrashListener;

// A file that cannot be opened reads as an empty string, so a missing report shows up as a failed
// text check in the caller.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The error code makes a folder that does not exist give an empty list instead of an exception.
std::vector<fs::path> filesIn(const fs::path& dir, std::string_view prefix) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
  // Directory order is unspecified. Sorting by path puts the zero-padded stamps of the upkeep test
  // in ascending order, so front() is the oldest file left.
  std::sort(out.begin(), out.end());
  return out;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int occurrences(const std::string& text, std::string_view what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Names that would identify the machine or the person, as far as this process can tell.
std::vector<std::string> identifyingNames() {
  std::vector<std::string> names;
  // The buffer starts zeroed and its last byte is kept out of the call, so the name is terminated
  // even if it gets cut.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) names.emplace_back(host);
  if (const passwd* pw = ::getpwuid(::getuid())) names.emplace_back(pw->pw_name);
  if (const char* user = std::getenv("USER")) names.emplace_back(user);
  if (const char* home = std::getenv("HOME")) names.emplace_back(home);
  // Very short names turn up inside any text by chance.
  std::erase_if(names, [](const std::string& n) { return n.size() < 3 || n == "/root"; });
  return names;
}

// Gives each test its own folder, a quiet world with two scenes, and a record of logged lines. The
// listener is one instance for the whole process and keeps its settings from test to test, so
// SetUp points it at the new folder before anything starts listening.
class CrashListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs and neighbouring tests out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("ringside_crash_" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    CrashListener::instance().setFolder(dir.string());
    world.log().setStderr(false);
    // Warning is the lowest level passed on, so error lines land in this list as well.
    world.log().addListener([this](engine::LogLevel, std::string_view line) { warnings.emplace_back(line); },
                            engine::LogLevel::Warning);
    world.scenes().add(0, "consent", [](engine::World&) {});
    world.scenes().add(2, "GamePlay", [](engine::World&) {});
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs body in a child process that starts listening to the world, installs the handlers
  // and runs body; returns the signal the child ended by (0: it exited).
  int crashInChild(const std::function<void()>& body) {
    // The child gets a copy of the world as it stands, with the scene and frame count the parent
    // has reached. Seed, note and handlers are set only in the child, so the test runner keeps its
    // own signal handling.
    const pid_t pid = ::fork();
    if (pid == 0) {
      CrashListener::instance().setSeed(42);
      CrashListener::instance().setNote("monkey: seed 42, event 7");
      CrashListener::instance().startListening(world);
      CrashListener::instance().setHandler();
      fs::create_directories(dir);
      // The child's stderr goes to a file in the test folder, where the parent can read it once
      // the child has ended. Opening creates the file but not its folder, hence the line before.
      const int err = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(err, STDERR_FILENO);
      // A body that returns leads to _exit, which skips the test framework's and static objects'
      // cleanup in the child; the caller then sees 0.
      body();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  fs::path dir;
  engine::World world;
  std::vector<std::string> warnings;
};

void throwFromHere() { throw std::runtime_error("the ring has no corners"); }
// Called through a pointer so that the throw leaves a noexcept function at run time.
void (*volatile gThrower)() = &throwFromHere;
// An exception that leaves a noexcept function ends in std::terminate, so no catch further up, the
// test framework's included, can swallow it. The case below expects SIGABRT from this.
void uncaught() noexcept { gThrower(); }

TEST_F(CrashListenerTest, ACrashLeavesAFileWithTheSceneSeedFrameAndStackAndNoNames) {
  struct Case {
    const char* name;
    std::function<void()> crash;
    int endsBy;
    const char* what;
  };
  const Case cases[] = {
      {"raised SIGSEGV", [] { ::raise(SIGSEGV); }, SIGSEGV, "what: SIGSEGV"},
      {"uncaught exception", [] { uncaught(); }, SIGABRT, "what: uncaught exception: the ring has no corners"},
  };
  world.scenes().load("GamePlay");
  // Three ticks in the parent are what the report's "frame: 3" counts.
  for (int i = 0; i < 3; ++i) world.tick(1.0f / 60.0f);
  for (const Case& c : cases) {
    // The previous case's report must go, or the check for exactly one crash file would fail.
    fs::remove_all(dir);
    EXPECT_EQ(crashInChild(c.crash), c.endsBy) << c.name << ": the process still ends as it would have";
    const std::vector<fs::path> crashes = filesIn(dir, "crash-");
    ASSERT_EQ(crashes.size(), 1u) << c.name;
    const std::string text = readFile(crashes[0]);
    EXPECT_NE(text.find(c.what), std::string::npos) << c.name << "\n" << text;
    EXPECT_NE(readFile(dir / "stderr").find("ringside: monkey: seed 42, event 7\n"), std::string::npos)
        << c.name << ": the note goes to stderr too";
    // The leading newline ties each field to the start of a line, so the same words inside another
    // line do not count.
    for (const char* field : {"\nscene: GamePlay\n", "\nseed: 42\n", "\nframe: 3\n", "\nnote: monkey: seed 42, event 7\n",
                              "\nbuild: ringside ", "\nstack:\n#0 "})
      EXPECT_NE(text.find(field), std::string::npos) << c.name << ": " << field << "\n" << text;
    // Cutting the text at the stack heading limits the slash check to the stack frames. The search
    // for names below still covers the whole report.
    const std::string stack = text.substr(text.find("\nstack:\n"));
    // This is the name of the test executable, so renaming that target means changing this text.
    EXPECT_NE(stack.find("platform_tests+0x"), std::string::npos) << "frames name their module\n" << stack;
    EXPECT_EQ(stack.find('/'), std::string::npos) << "no folders, which can hold a user's name\n" << stack;
    for (const std::string& name : identifyingNames()) EXPECT_EQ(text.find(name), std::string::npos) << name;
  }
}

TEST_F(CrashListenerTest, EachErrorLineBecomesOneEntryEvenWhenStartedTwice) {
  CrashListener& listener = CrashListener::instance();
  listener.startListening(world);
  world.scenes().load(0);
  world.tick(1.0f / 60.0f);
  // Both errors are logged after this second start. If it added another hookup, each would be
  // recorded twice and the count below would be 4 instead of 2.
  listener.startListening(world);  // a second hookup after a return to the first scene
  world.log().warning("a warning is no error");
  world.log().error("no opponent rig 3");
  world.scenes().load("GamePlay");
  world.tick(1.0f / 60.0f);
  world.tick(1.0f / 60.0f);
  world.log().error("a bar without a range");

  const std::string text = readFile(listener.nonFatalPath());
  EXPECT_EQ(occurrences(text, "non-fatal error"), 2) << text;
  // One tick came before the first error and two more before the second, hence frames 1 and 3. The
  // "#0" after the message shows that an entry carries a stack as well.
  EXPECT_NE(text.find("non-fatal error in scene \"consent\", frame 1\nno opponent rig 3\n#0 "), std::string::npos) << text;
  EXPECT_NE(text.find("non-fatal error in scene \"GamePlay\", frame 3\na bar without a range\n#0 "), std::string::npos)
      << text;
  EXPECT_EQ(text.find("a warning is no error"), std::string::npos);

  // Another world replaces this one: this one's lines are no longer recorded.
  engine::World next;
  next.log().setStderr(false);
  listener.startListening(next);
  world.log().error("from the world left behind");
  next.log().error("from the world followed");
  const std::string after = readFile(listener.nonFatalPath());
  EXPECT_EQ(after.find("from the world left behind"), std::string::npos);
  EXPECT_NE(after.find("from the world followed"), std::string::npos);
}

TEST_F(CrashListenerTest, AnUnwritableFolderCostsAWarningAndNothingElse) {
  fs::create_directories(dir);
  // A regular file stands where a parent folder is needed, so creating the folder below it fails
  // even for root, whom permission bits would not stop.
  std::ofstream(dir / "not-a-folder") << "x";
  CrashListener& listener = CrashListener::instance();
  listener.setFolder((dir / "not-a-folder" / "ringside").string());
  listener.startListening(world);
  world.log().error("recorded nowhere");
  world.tick(1.0f / 60.0f);
  // The folder warning comes first because starting to listen already tries the folder; logging
  // the error afterwards adds its own line and no second warning.
  ASSERT_EQ(warnings.size(), 2u) << "the error line and one warning";
  EXPECT_NE(warnings[0].find("crash reports: the folder " + (dir / "not-a-folder" / "ringside").string() +
                             " cannot be written"),
            std::string::npos)
      << warnings[0];
  EXPECT_EQ(warnings[1], "recorded nowhere");
  // An empty path is how the listener reports that it has no file to write.
  EXPECT_EQ(listener.nonFatalPath(), "");
  EXPECT_EQ(listener.crashPath(), "");
}

TEST_F(CrashListenerTest, StartingKeepsTheNewestFiveOfEachKind) {
  fs::create_directories(dir);
  for (int i = 1; i <= 7; ++i) {
    // The digits have equal length, so order by name is order by age. Each file holds its own
    // number, which tells below which ones survived.
    const std::string stamp = "00000000000" + std::to_string(i) + "-1";
    std::ofstream(dir / ("crash-" + stamp + ".txt")) << i;
    std::ofstream(dir / ("nonfatal-" + stamp + ".txt")) << i;
  }
  std::ofstream(dir / "ringside.log") << "not ours to remove";
  CrashListener::instance().startListening(world);
  for (const char* kind : {"crash-", "nonfatal-"}) {
    const std::vector<fs::path> kept = filesIn(dir, kind);
    // Seven files less the oldest two leave numbers 3 to 7. Starting adds no file of its own to
    // the count, and stopping here on a mismatch keeps front() off an empty list.
    ASSERT_EQ(kept.size(), 5u) << kind;
    EXPECT_EQ(readFile(kept.front()), "3") << kind << ": the oldest two went";
  }
  EXPECT_TRUE(fs::exists(dir / "ringside.log"));
}

}  // namespace
