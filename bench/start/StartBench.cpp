// Start-up as a player meets it: the whole process, from exec to its first presented frame,
// on the offscreen driver at 1280x720. Each child is forked and exec'd afresh and reports the
// moment of its first present on the steady clock (CLOCK_MONOTONIC, shared by all processes).
// The bare window (an SDL window with a GL 3.3 context that clears and presents once) is
// measured in the same run as the reference; the goals are the game at most 1.5x it, and the
// fight straight from the command line (--watch) at most 2x. --watch presents its loading
// screen first: x_bare is that frame's, scene_ms and scene_x_bare the fight's first frame's.
// bare_ms is the bare window's median that each case is set against. The game's runs take the
// seeds 1, 2, ... in turn, so every build times the same fights and tracks. Warm: Mesa's shader
// cache and the game's cache folder (its sounds and its programs' binaries) hold what two
// untimed runs of the same seed made before (a fight of another seed can need program variants
// and music that one seed's runs leave uncompiled and unmade, and a program loaded from its
// binary, as from the second run on, needs a driver variant of its own); cold: the shader cache
// is disabled and the game's cache folder emptied before each run (a first run ever).
// RINGSIDE_START_PROGRAM, when set, names another build of the game to time in place of this
// one's (a build before a change, beside the same bare window).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "bench/Statistics.h"

namespace {

namespace fs = std::filesystem;

enum Program { kBare, kGame, kWatch };
enum Cache { kWarm, kCold };

// The runs' data and caches, gone again when the bench ends.
const fs::path& scratch() {
  struct Dir {
    fs::path path = fs::temp_directory_path() / ("ringside_start_" + std::to_string(::getpid()));
    Dir() { fs::create_directories(path / "data"); }
    ~Dir() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  static const Dir dir;
  return dir.path;
}

std::string gameProgram() {
  const char* other = std::getenv("RINGSIDE_START_PROGRAM");
  return other && *other ? other : RINGSIDE_PROGRAM;
}

// Printed in the run's header: what is timed, and what it is set against.
const bool kNamed = [] {
  benchmark::AddCustomContext("game", gameProgram());
  benchmark::AddCustomContext("reference", std::string(RINGSIDE_BARE_WINDOW) + " (bare window)");
  return true;
}();

std::vector<std::string> command(Program p, int seed) {
  if (p == kBare) return {RINGSIDE_BARE_WINDOW};
  std::vector<std::string> args = {gameProgram(), "--screenshot", (scratch() / "first.png").string(), "--frames", "1",
                                   "--size", "1280x720", "--report-first-frame", "--data-dir",
                                   (scratch() / "data").string(), "--seed", std::to_string(seed)};
  if (p == kWatch) args.push_back("--watch");
  return args;
}

double steadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds from just before exec to the child's first present, and to the first frame of the
// scene it runs (later when a loading screen shows first; the same otherwise); negative when
// it did not say.
struct Presented {
  double first = -1.0, scene = -1.0;
};

Presented timeToFirstFrame(Program p, Cache c, int seed) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const std::vector<std::string> args = command(p, seed);
  // Made here, not in the child: a bare window's child would make a folder of its own.
  const fs::path& dir = scratch();
  if (c == kCold) fs::remove_all(dir / "cache");
  const double before = steadyNow();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    setenv("MESA_SHADER_CACHE_DIR", (dir / "mesa").c_str(), 1);
    if (c == kCold) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) said.append(buf, std::size_t(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  auto reported = [&](const std::string& mark) {
    const std::size_t at = said.find(mark);
    return at == std::string::npos ? -1.0 : std::strtod(said.c_str() + at + mark.size(), nullptr) - before;
  };
  Presented t;
  t.first = reported("first frame presented at steady clock ");
  t.scene = p == kBare ? t.first : reported("first scene frame presented at steady clock ");
  if (t.first < 0.0 || t.scene < 0.0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "start_bench: %s did not report its first frames:\n%s\n", args[0].c_str(), said.c_str());
    return {};
  }
  return t;
}

// Each case's times in this run, so the game's can be set beside the bare window's.
std::map<std::pair<int, int>, std::vector<double>>& times() {
  static std::map<std::pair<int, int>, std::vector<double>> t;
  return t;
}

void BM_Start(benchmark::State& state) {
  const auto program = static_cast<Program>(state.range(0));
  const auto cache = static_cast<Cache>(state.range(1));
  static std::map<std::pair<int, int>, int> runs;
  static std::map<std::pair<int, int>, bool> filled;
  const int seed = 1 + runs[{program, cache}]++;
  for (int fill = 0; fill < 2 && cache == kWarm && !filled[{program, seed}]; ++fill)  // untimed
    if (timeToFirstFrame(program, kWarm, seed).first < 0.0 || fill == 1) filled[{program, seed}] = true;
  std::vector<double>& mine = times()[{program, cache}];
  const double bare = bench::median(times()[{kBare, cache}]);
  for (auto _ : state) {
    const Presented t = timeToFirstFrame(program, cache, seed);
    if (t.first < 0.0) {
      state.SkipWithError("the program did not present a frame");
      return;
    }
    mine.push_back(t.first);
    state.SetIterationTime(t.first);
    // Against the bare window's median in this run, so the aggregates range over the game's runs.
    if (program != kBare && bare > 0.0) state.counters["x_bare"] = t.first / bare;
    // The fight behind --watch's loading screen: when its own first frame came.
    if (program == kWatch) {
      state.counters["scene_ms"] = t.scene * 1e3;
      if (bare > 0.0) state.counters["scene_x_bare"] = t.scene / bare;
    }
  }
  if (program != kBare) state.counters["bare_ms"] = bare * 1e3;
  state.counters["goal_x_bare"] = program == kGame ? 1.5 : program == kWatch ? 2.0 : 1.0;
}


// Bare first, so its median is there when the game's cases report against it.
BENCHMARK(BM_Start)
    ->ArgNames({"program", "cold"})
    ->ArgsProduct({{kBare, kGame, kWatch}, {kWarm, kCold}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ComputeStatistics("min", bench::minOf)
    ->ComputeStatistics("max", bench::maxOf);

}  // namespace
