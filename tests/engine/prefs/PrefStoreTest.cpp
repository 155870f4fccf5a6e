/*
 * Exercises a store of int and real values kept in prefs.json, both directly and through a World
 * that saves it at the end of a frame. The fixture gives each test its own folder and collects the
 * store's reports, and a test usually writes through one store and then checks with a second store
 * or by reading the raw file. Bad files, leftover temporary files and unwritable folders must cost
 * neither the running game its values nor the user the old file. The last test kills a saving
 * process again and again to show that a save replaces the file whole or not at all.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"

namespace fs = std::filesystem;
using engine::PrefStore;

namespace {

// A file that cannot be opened reads as empty text, so callers that care about the difference
// check for existence first.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Creates the parent first, because tests call this after the folder has been removed. The unnamed
// stream closes at the end of its statement, so the text is in the file before the next line runs.
void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The folder name joins the process id and the test's name, so neither parallel processes nor
// tests in one process share files. Stores given report append to reports, which lets a test count
// the messages as well as read them.
struct Prefs : testing::Test {
  fs::path dir;
  std::vector<std::string> reports;
  PrefStore::Report report = [this](const std::string& what) { reports.push_back(what); };
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ringside-prefs-" + std::to_string(::getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // A test that stops early may leave the folder read-only, and its files could not be deleted
    // then. The error code keeps a folder that was never made from throwing here.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  fs::path file() const { return dir / "prefs.json"; }
};

TEST_F(Prefs, ValuesKeepTheirTypeAcrossRuns) {
  {
    PrefStore store(dir.string(), report);
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_EQ(store.getInt("Coins"), 0);
    EXPECT_EQ(store.getReal("Specifacations1"), 0.0f);
    EXPECT_FALSE(store.hasKey("Coins")) << "reading never creates a key";
    store.setInt("Coins", 1100);
    // The two ends of the 32-bit range catch a writer or reader that narrows or changes sign.
    store.setInt("min", std::numeric_limits<int32_t>::min());
    store.setInt("max", std::numeric_limits<int32_t>::max());
    // 0.1f has no exact binary value, so the file needs enough digits for the same float to be
    // read back.
    store.setReal("Specifacations1", 0.1f);
    // JSON has no number for NaN or infinity; the file holds text for NaN, as the check on the
    // parsed file below shows.
    store.setReal("nan", std::nanf(""));
    store.setReal("inf", -INFINITY);
    store.setReal("swapped", 2.5f);
    store.setInt("swapped", 3);  // a write of the other type replaces the key
    EXPECT_TRUE(store.save());
  }
  // A second store on the same folder stands for the next run: it can know only what the file
  // says.
  PrefStore again(dir.string(), report);
  EXPECT_EQ(again.getInt("Coins"), 1100);
  EXPECT_EQ(again.getInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(again.getInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(again.getReal("Specifacations1"), 0.1f) << "a float comes back bit for bit";
  EXPECT_TRUE(std::isnan(again.getReal("nan")));
  EXPECT_EQ(again.getReal("inf"), -INFINITY);
  EXPECT_EQ(again.typeOf("swapped"), PrefStore::Type::Int);
  EXPECT_EQ(again.getReal("Coins"), 0.0f) << "an int key read as a real";
  EXPECT_TRUE(reports.empty());

  // Pins the file's layout itself, which reading back through the same class could not: a change
  // made alike to writer and reader would pass the checks above.
  auto j = nlohmann::json::parse(readFile(file()));
  EXPECT_EQ(j["version"], 1);
  EXPECT_EQ(j["ints"]["Coins"], 1100);
  EXPECT_EQ(j["reals"]["nan"], "NaN");
}

// Writes the store from its frame step, as the menus do.
class Writer : public engine::Component {
  ENGINE_COMPONENT(Writer)
 public:
  // Can be swapped between ticks to change what the next frame writes; an empty one writes
  // nothing.
  std::function<void(engine::PrefStore&)> write;

 protected:
  void onFrame() override {
    if (write) write(world().prefs());
  }
};

// Reads the file as presentation would, after the store's end-of-frame save.
class FileWatcher : public engine::WorldSystem {
 public:
  explicit FileWatcher(fs::path p) : path_(std::move(p)) {}
  void onPhase(engine::World&, engine::FramePhase phase) override {
    // Replaced at each end of frame, with empty text when there is no file, so it never shows a
    // file from an earlier frame.
    if (phase == engine::FramePhase::EndOfFrame) seen = fs::exists(path_) ? readFile(path_) : "";
  }
  std::string seen;

 private:
  fs::path path_;
};

TEST_F(Prefs, TheWorldSavesAtTheEndOfAFrameThatChangedSomething) {
  engine::World world;
  world.prefs().open(dir.string());
  auto& watcher = world.addSystem(std::make_unique<FileWatcher>(file()));
  auto& writer = world.create("menu").addComponent<Writer>();
  writer.write = [](engine::PrefStore& p) { p.setInt("Coins", 100); };
  world.tick(0.0f);
  EXPECT_NE(watcher.seen.find("\"Coins\": 100"), std::string::npos) << watcher.seen;
  EXPECT_FALSE(world.prefs().dirty());

  // With the file deleted, any save would bring it back, so its absence after the tick proves that
  // none took place.
  fs::remove(file());
  world.tick(0.0f);  // writes the same value: no change, no save
  EXPECT_FALSE(fs::exists(file()));
  // Adds to the 100 still in memory, since the file is gone: 1100 must reach the disk.
  writer.write = [](engine::PrefStore& p) { p.setInt("Coins", p.getInt("Coins") + 1000); };
  world.tick(0.0f);
  EXPECT_EQ(PrefStore(dir.string()).getInt("Coins"), 1100);
}

TEST_F(Prefs, ABadFileIsKeptAsideReportedOnceAndTheGameGoesOn) {
  // Its first half ends just after the opening of the "Level" key, so the truncated case still
  // contains the whole "Coins": 5000. The store must nevertheless come up without Coins: a file is
  // taken whole or not at all.
  const std::string good = "{\"version\": 1, \"ints\": {\"Coins\": 5000, \"Level\": 3}, \"reals\": {\"Specifacations1\": 20}}";
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  // The large numbers are picked for what they would become if narrowed. 4294967296 is 2^32 and
  // would turn into 0, 18446744073709551615 is 2^64 - 1 and would read as -1 in a signed 64-bit
  // integer, and version 4294967297 would wrap to the accepted 1. The binary text passes its
  // length, as its leading zero byte would otherwise end it.
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "parse error"},
      {"empty", "", "parse error"},
      {"not JSON", "Coins=5000", "parse error"},
      {"binary", std::string("\x00\xff\x13", 3), "parse error"},
      {"no version", "{\"ints\": {}}", "no version"},
      {"another version", "{\"version\": 2}", "unknown version 2"},
      {"a list", "[1, 2]", "no version"},
      {"a real among the ints", "{\"version\": 1, \"ints\": {\"Coins\": 1.5}}", "int \"Coins\" is not an integer"},
      {"an int too large", "{\"version\": 1, \"ints\": {\"Coins\": 4294967296}}", "int \"Coins\" is out of range"},
      {"an int past 2^63", "{\"version\": 1, \"ints\": {\"Coins\": 18446744073709551615}}", "int \"Coins\" is out of range"},
      {"a version that wraps to 1", "{\"version\": 4294967297}", "unknown version 4294967297"},
      {"text among the reals", "{\"version\": 1, \"reals\": {\"x\": \"abc\"}}", "real \"x\" is not a number"},
      {"a key of both kinds", "{\"version\": 1, \"ints\": {\"x\": 1}, \"reals\": {\"x\": 1}}", "\"x\" is both"},
      {"sections of the wrong kind", "{\"version\": 1, \"ints\": [1]}", "\"ints\" is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from an empty folder makes each case's kept file number 1.
    fs::remove_all(dir);
    reports.clear();
    writeFile(file(), c.text);
    PrefStore store(dir.string(), report);
    EXPECT_FALSE(store.hasKey("Coins"));
    // Asserted, because the checks below index the first report.
    ASSERT_EQ(reports.size(), 1u);
    const fs::path aside = dir / "prefs.json.corrupt-1";
    EXPECT_NE(reports[0].find(file().string()), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(aside.string()), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(c.reason), std::string::npos) << reports[0];
    EXPECT_EQ(readFile(aside), c.text) << "kept byte for byte";
    EXPECT_FALSE(fs::exists(file()));

    store.setInt("Coins", 100);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(PrefStore(dir.string(), report).getInt("Coins"), 100) << "the next save writes a good file";
    EXPECT_EQ(reports.size(), 1u);
  }

  // A second bad file does not replace the first one kept.
  writeFile(file(), "junk");
  // The folder still holds corrupt-1 from the last case above, so this file has to take the next
  // number.
  PrefStore store(dir.string(), report);
  EXPECT_EQ(readFile(dir / "prefs.json.corrupt-2"), "junk");
}

TEST_F(Prefs, ABadFileIsReportedThroughTheWorldsLog) {
  writeFile(file(), "{\"version\": 1,");
  engine::World world;
  world.log().setStderr(false);
  std::vector<std::string> lines;
  // Added before the open, since the bad file is found and reported while opening.
  world.log().addListener([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) lines.emplace_back(line);
  });
  world.prefs().open(dir.string());
  world.tick(0.0f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("prefs.json.corrupt-1"), std::string::npos) << lines[0];
}

// A save cut short leaves prefs.json.tmp: the next start removes it, notes that in the log at
// debug level only, and reads the file the last finished save wrote (or none).
TEST_F(Prefs, ALeftoverTemporaryFileIsRemovedOnOpen) {
  // Each case pairs the cut-off temporary file with what prefs.json holds, and coins is what must
  // be read: 40 from the good file, or the default 0 without one. The 4 in the leftover's name
  // aside, none of its contents may show up.
  struct Case {
    const char* name;
    const char* file;  // nullptr: no prefs.json
    int32_t coins;
  };
  for (const Case& c : {Case{"beside a good file", R"({"version": 1, "ints": {"Coins": 40}})", 40},
                        Case{"alone", nullptr, 0}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    if (c.file) writeFile(file(), c.file);
    writeFile(dir / "prefs.json.tmp", R"({"version": 1, "ints": {"Coi)");
    writeFile(dir / "notes.tmp", "not the store's");
    engine::World world;
    world.log().setStderr(false);
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    world.log().addListener([&](engine::LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
    world.prefs().open(dir.string());
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    EXPECT_TRUE(fs::exists(dir / "notes.tmp")) << "only the store's own temporary file goes";
    EXPECT_EQ(world.prefs().getInt("Coins"), c.coins);
    // A single line at debug level: a leftover is routine, so no warning may come with it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Debug);
    EXPECT_NE(lines[0].second.find((dir / "prefs.json.tmp").string()), std::string::npos) << lines[0].second;
  }
}

TEST_F(Prefs, AFolderThatCannotBeWrittenKeepsTheValuesInMemory) {
  // A regular file where the folder's parent should be: no user, root included, can write there.
  writeFile(dir / "blocker", "x");
  // Creating a folder below a regular file fails whoever asks, so this needs no permission changes
  // and works for root too.
  const fs::path folder = dir / "blocker" / "ringside";
  engine::World world;
  world.log().setStderr(false);
  std::vector<std::string> lines;
  world.log().addListener([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  world.prefs().open(folder.string());
  auto& writer = world.create("menu").addComponent<Writer>();
  int coins = 100;
  // Each tick changes the value, so each end of frame has something to save: 1100, 2100, 3100,
  // 4100, then 5100 after the fifth.
  writer.write = [&](engine::PrefStore& p) { p.setInt("Coins", coins += 1000); };
  for (int i = 0; i < 5; ++i) world.tick(0.0f);
  EXPECT_EQ(world.prefs().getInt("Coins"), 5100);
  EXPECT_TRUE(world.prefs().dirty());
  EXPECT_FALSE(world.prefs().lastSaveOk());
  // Five frames had unsaved changes, yet a lasting failure fills the log with one line, not one
  // per frame.
  ASSERT_EQ(lines.size(), 1u) << "reported once";
  EXPECT_NE(lines[0].find(folder.string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("kept in memory"), std::string::npos) << lines[0];

  // With the blocker gone, both missing levels of the folder can be made. The writer is cleared so
  // that only the values still unsaved can cause the next save.
  fs::remove(dir / "blocker");
  writer.write = nullptr;
  world.tick(0.0f);  // still dirty: tried again
  EXPECT_FALSE(world.prefs().dirty());
  EXPECT_EQ(PrefStore(folder.string()).getInt("Coins"), 5100);
  // The second line tells the player that the values reported as kept in memory have reached the
  // disk.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("saved to"), std::string::npos) << lines[1];
}

TEST_F(Prefs, AReadOnlyFolderIsReportedAndABadFileInItIsLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions; the case above covers writes";
  writeFile(file(), "junk");
  // Without write permission the bad file can be read but not renamed, so it stays under its own
  // name.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  PrefStore store(dir.string(), report);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("could not be moved aside"), std::string::npos) << reports[0];
  store.setInt("Coins", 100);
  EXPECT_FALSE(store.save());
  // Making the folder writable again shows that the refusal does not hang on permissions: this
  // store still has a file it failed to move aside, and saving would destroy it.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_FALSE(store.save()) << "never writes over the file it could not keep";
  EXPECT_EQ(readFile(file()), "junk");
}

// A child saves changing values as fast as it can and is killed at a random moment, many times.
// Whenever it dies, the file holds one whole set: all keys, all from the same save.
TEST_F(Prefs, AProcessKilledMidWriteLeavesTheOldOrTheNewValues) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no other processes on the web";
#endif
  constexpr int kKeys = 11;
  constexpr int kRounds = 100;
  // The fixed seed repeats the same pauses from run to run, though where a kill lands still
  // depends on scheduling.
  std::mt19937 rng(1234);
  // In microseconds, so a child lives up to 3 ms past its first save.
  std::uniform_int_distribution<int> pause(0, 3000);
  int lastSeen = -1;
  for (int round = 0; round < kRounds; ++round) {
    // The pipe tells the parent that the first save is finished. Without that wait a kill could
    // land before any file exists, or before this round has moved past the last one.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      PrefStore store(dir.string());
      // Goes on from the saved number, so the first save of a round already exceeds what the
      // previous round left; the first round starts at 1.
      for (int n = store.getInt("k0") + 1;; ++n) {
        for (int k = 0; k < kKeys; ++k) {
          const std::string index = std::to_string(k);
          store.setInt(std::string("k").append(index), n);
          // The half is exact in a float at these sizes, so the parent can compare for equality.
          store.setReal(std::string("r").append(index), n + 0.5f);
        }
        // Leaves without running the test framework's exit work in the forked copy. The status
        // then shows up in the parent as a child that was not killed.
        if (!store.save()) ::_exit(3);
        if (ready[1] >= 0) {
          (void)!::write(ready[1], "x", 1);
          ::close(ready[1]);
          // Marks the signal as sent, so later saves neither write to nor close the descriptor
          // again.
          ready[1] = -1;
        }
      }
    }
    ::close(ready[1]);
    char byte;
    // The parent has closed its own writing end, so if the child dies before saving, read returns
    // 0 and the test fails instead of waiting forever.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child saved once";
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(pause(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reaping the child first means nobody is still writing when the file is read below.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

    auto j = nlohmann::json::parse(readFile(file()));  // throws, failing the test, on a broken file
    const int n = j["ints"]["k0"].get<int>();
    // The first key sets the number and the other values must agree with it: if k0 is 7, each k is
    // 7 and each r is 7.5. A mix of 7 and 8 would mean that two saves were blended.
    for (int k = 0; k < kKeys; ++k) {
      const std::string index = std::to_string(k);
      ASSERT_EQ(j["ints"][std::string("k").append(index)].get<int>(), n) << "round " << round;
      ASSERT_EQ(j["reals"][std::string("r").append(index)].get<float>(), n + 0.5f) << "round " << round;
    }
    EXPECT_GT(n, lastSeen) << "values from before the last kill never come back";
    lastSeen = n;
  }
  // Each child opens the file the one before it left, so a torn file would have been moved aside
  // under such a name even if later saves hid the damage.
  for (auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace
