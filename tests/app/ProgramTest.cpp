// The ringside program as a user runs it: exit codes, what goes to stdout and stderr.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameWindow.h"
#include "app/Options.h"
#include "engine/core/AssetPaths.h"
#include "game/Game.h"
#include "game/content/FighterContent.h"
#include "game/watch/SceneWatch.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string drain(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  return s;
}

// While it lives, programs run with the address sanitizer's leak check off: in a window the
// GL driver keeps allocations to the end, and the program (unlike the test binaries) has no
// suppressions for them. The in-process window tests check our own leaks.
struct NoLeakCheck {
  bool had = std::getenv("ASAN_OPTIONS") != nullptr;
  std::string kept = had ? std::getenv("ASAN_OPTIONS") : "";
  NoLeakCheck() { setenv("ASAN_OPTIONS", (kept + ":detect_leaks=0").c_str(), 1); }
  ~NoLeakCheck() { had ? setenv("ASAN_OPTIONS", kept.c_str(), 1) : unsetenv("ASAN_OPTIONS"); }
  NoLeakCheck(const NoLeakCheck&) = delete;
  NoLeakCheck& operator=(const NoLeakCheck&) = delete;
};

// Runs the program with these arguments (no shell involved); assets overrides RINGSIDE_ASSETS;
// noDisplay runs it as on a machine with no display at all.
Outcome run(std::vector<std::string> args, const char* assets = nullptr, bool noDisplay = false) {
  args.insert(args.begin(), RINGSIDE_PROGRAM);
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    if (assets) setenv("RINGSIDE_ASSETS", assets, 1);
    if (noDisplay) {
      for (const char* var : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(var);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  // Stderr is small; read stdout first, then stderr.
  Outcome r;
  r.out = drain(out[0]);
  r.err = drain(err[0]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(ProgramTest, HelpAndBadCommandLines) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--fights K"), std::string::npos);
  EXPECT_NE(help.out.find("--version"), std::string::npos);

  const Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_TRUE(version.out.starts_with("ringside " RINGSIDE_VERSION " (")) << version.out;
  EXPECT_TRUE(version.out.ends_with(")\n")) << version.out;
  EXPECT_NE(version.out.find(RINGSIDE_BUILD_TYPE), std::string::npos) << version.out;

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"--bogus"}, 2, "unknown option"},
      {{"--headless", "--watch", "--seed", "x"}, 2, "whole number"},
      {{"--headless", "--watch", "--fights", "0"}, 2, "out of range"},
      {{"--headless"}, 2, "needs a mode"},
      {{"--size", "100x100"}, 2, "320x180"},
      {{"--frames", "-3"}, 2, "whole number"},
      {{"--headless", "--watch", "--screenshot", "shot.png"}, 2, "needs the window"},
      {{"--scene", "ring"}, 2, "needs consent, mainMenue, GamePlay"},
      {{"--scene", "3"}, 2, "needs consent, mainMenue, GamePlay"},
      {{"--headless", "--watch", "--autoplay"}, 2, "choose one"},
      {{"--headless", "--watch", "--scene", "GamePlay"}, 2, "leave out --scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    if (c.status == 2) {
      EXPECT_NE(r.err.find("usage: ringside"), std::string::npos) << "the usage follows the complaint";
    }
    EXPECT_EQ(r.out, "");
  }
}

TEST(ProgramTest, WithoutADisplayTheGameSaysSoAndPointsToHeadless) {
  const Outcome r = run({"--frames", "1"}, nullptr, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

// Headless, and in the window, whose content loads while the window opens.
TEST(ProgramTest, MissingContentStopsStartUpNamingTheFolder) {
  const std::vector<std::vector<std::string>> modes = {{"--headless", "--watch", "--seed", "1"},
                                                       {"--frames", "1", "--seed", "1"}};
  const NoLeakCheck windowed;
  for (const auto& args : modes) {
    const Outcome r = run(args, "/nonexistent/ringside-assets");
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("cannot start: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/nonexistent/ringside-assets/anim"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no such folder"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("RINGSIDE_ASSETS="), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// What the start bench reads: each first frame's moment. The game's screen comes at once; the
// loading screen comes first before a watched fight, and on a first run, whose graphics
// quality is measured on a fight before the game's first screen.
TEST(ProgramTest, TheFirstFramesAreReportedAndLoadingShowsBeforeAWait) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ringside-program-frames-" + std::to_string(getpid()));
  auto momentOf = [](const std::string& err, const std::string& which) {
    const std::string mark = "ringside: " + which + " presented at steady clock ";
    const std::size_t at = err.find(mark);
    return at == std::string::npos ? -1.0 : std::stod(err.substr(at + mark.size()));
  };
  struct Case {
    std::vector<std::string> args;
    bool loadingFirst;
  };
  const NoLeakCheck windowed;
  const std::string shot = (dir / "shot.png").string();
  const Case cases[] = {
      {{"--screenshot", shot}, false},             // the consent screen, at full quality
      {{"--screenshot", shot, "--watch"}, true},   // a fight
      {{"--frames", "1"}, true},                   // a first run: no settings yet
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> args = {"--size", "640x360", "--report-first-frame", "--data-dir", dir.string(),
                                     "--seed", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const double first = momentOf(r.err, "first frame"), scene = momentOf(r.err, "first scene frame");
    ASSERT_GT(first, 0.0) << r.err;
    ASSERT_GT(scene, 0.0) << r.err;
    if (c.loadingFirst)
      EXPECT_LT(first, scene) << c.args.back() << ": the loading screen comes first";
    else
      EXPECT_EQ(first, scene) << "the consent screen is the first frame";
  }
  fs::remove_all(dir);
}

// Saved progress is never lost silently, in any mode: a --data-dir that cannot hold it stops
// the program before anything runs, and a progress file that cannot be read is kept aside and
// reported on stderr and in the log file while the game goes on.
TEST(ProgramTest, BadDataFoldersAndFilesAreReportedInEveryMode) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("ringside-program-data-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "state");
  std::ofstream(root / "a-file") << "x";
  setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
  for (const char* mode : {"--watch", "--autoplay"}) {
    SCOPED_TRACE(mode);
    const Outcome file = run({"--headless", mode, "--seed", "1", "--data-dir", (root / "a-file").string()});
    EXPECT_EQ(file.status, 1);
    EXPECT_NE(file.err.find("is a file, not a folder"), std::string::npos) << file.err;
    EXPECT_EQ(file.out, "");

    const fs::path bad = root / (std::string(mode + 2) + "-bad");
    fs::create_directories(bad);
    std::ofstream(bad / "prefs.json") << "not json";
    const Outcome r = run({"--headless", mode, "--seed", "1", "--data-dir", bad.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("could not be read"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(bad / "prefs.json.corrupt-1"));
    std::ifstream log(root / "state" / "ringside" / "ringside.log");
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find(bad.string() + "/prefs.json could not be read"), std::string::npos);
  }
  unsetenv("XDG_STATE_HOME");
  fs::remove_all(root);
}

TEST(ProgramTest, WatchPrintsTheSeedAndOneLinePerFightAsTheFightItself) {
  const Outcome r = run({"--headless", "--watch", "--seed", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("seed 2"), std::string::npos);
  ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["seed"], 2);
  EXPECT_EQ(j["fight"], 1);
  ASSERT_EQ(j["fighters"].size(), 2u);
  for (const auto& f : j["fighters"])
    for (const char* key : {"name", "health", "thrown", "landed", "blocked"}) EXPECT_TRUE(f.contains(key)) << key;
  // Without --data-dir the fight plays on a fresh install's progress.
  EXPECT_EQ(j["level"].get<int>() == 1, j["coins"].get<int>() == 1100);
  EXPECT_TRUE(j["winner"] == j["fighters"][0]["name"] || j["winner"] == j["fighters"][1]["name"]);
  EXPECT_GT(j["seconds"].get<double>(), 0.0);

  // The same seed is the same fight, frame for frame.
  const game::FighterContent content(engine::assetsDir());
  game::SceneWatch again(content, 2, 1, "");
  EXPECT_EQ(again.run().json() + "\n", r.out);
}

// The whole game walked by injected input: six fights on one data folder, every third a
// practice, the menu's coin label and the stored level following the wins; a second walk on
// the same folder goes on from there.
TEST(ProgramTest, AutoplayWalksTheWholeLoopAndTheProgressFollowsTheWins) {
  const auto dir = std::filesystem::temp_directory_path() / ("ringside_autoplay_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  int wins = 0;
  for (int walk = 0; walk < 2; ++walk) {
    SCOPED_TRACE(walk);
    const int fights = walk == 0 ? 6 : 1;
    const Outcome r = run({"--headless", "--autoplay", "--seed", "7", "--fights", std::to_string(fights), "--data-dir",
                           dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
      ++n;
      SCOPED_TRACE(line);
      const auto j = nlohmann::json::parse(line);
      EXPECT_EQ(j["fight"], n);
      const bool practice = n % 3 == 0;
      EXPECT_EQ(j["practice"], practice);
      if (practice) EXPECT_TRUE(j["winner"].is_null());
      else ASSERT_TRUE(j["winner"] == "player" || j["winner"] == "opponent");
      wins += j["winner"] == "player";
      const std::vector<std::string> scenes = j["scenes"];
      std::vector<std::string> expected{"mainMenue", "GamePlay", "mainMenue"};
      if (n == 1) expected.insert(expected.begin(), "consent");
      EXPECT_EQ(scenes, expected);
      EXPECT_EQ(j["coins"], 100 + 1000 * wins);
      EXPECT_EQ(j["level"], wins);
    }
    EXPECT_EQ(n, fights);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A run recorded in a window (offscreen, drawn at a small size) plays back in the program
// without one to the same checks; the same file cut short is refused with 1.
TEST(ProgramTest, AWindowRecordingReplaysHeadlessAndABrokenOneExitsWithOne) {
  const auto file = std::filesystem::temp_directory_path() / ("ringside_record_" + std::to_string(::getpid()));
  const std::string record = file.string();
  const std::vector<std::string_view> args = {"--watch", "--seed", "5", "--size", "320x180", "--fixed-step",
                                              "--frames", "240", "--record", record};
  // The window runs in this process, where the software driver's own leaks are told apart.
  game::Game game;
  std::ostringstream out, err;
  ASSERT_EQ(runGameInWindow(Options::parse(args), game, 5, out, err), 0) << err.str();

  const Outcome replayed = run({"--headless", "--replay", file.string()});
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.err.find("seed"), std::string::npos) << "a replay plays its file's seed, not the clock's";
  const auto j = nlohmann::json::parse(replayed.out);
  EXPECT_TRUE(j["matches"]);
  EXPECT_EQ(j["frames"], 240);
  EXPECT_GE(j["checks"], 4);

  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3);
  const Outcome broken = run({"--headless", "--replay", file.string()});
  EXPECT_EQ(broken.status, 1);
  EXPECT_TRUE(broken.out.empty());
  EXPECT_NE(broken.err.find("cut short"), std::string::npos) << broken.err;
  std::filesystem::remove(file);
}

}  // namespace
