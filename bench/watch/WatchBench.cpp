// The fights of `ringside --headless --watch --fights 20 --seed 1`, each in a fresh world at the
// fixed frame time, as fast as they go. The counter game_s_per_wall_s is the figure watch mode
// is judged by (game seconds simulated, intro, slow motion and end screen included, per wall
// second); the goal is 15,000, printed beside it. BM_WatchProcess times the program itself, exec
// to exit, over `--fights 200 --seed 1`, start-up and content loading included, with its sound
// cache in a scratch folder filled by an untimed run first (as every run after the first finds
// it).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/AssetPaths.h"
#include "engine/core/World.h"
#include "game/content/FighterContent.h"
#include "game/watch/SceneWatch.h"
#include "bench/Statistics.h"

namespace {

const game::FighterContent& content() {
  static const game::FighterContent c(engine::assetsDir());
  return c;
}

void BM_Watch20Fights(benchmark::State& state) {
  const game::FighterContent& c = content();
  double gameSeconds = 0.0;
  for (auto _ : state) {
    for (int fight = 1; fight <= 20; ++fight) {
      game::SceneWatch w(c, 1, fight, "");
      benchmark::DoNotOptimize(w.run().winner);
      gameSeconds += w.world().time().scaledTime;
    }
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["goal"] = 15000.0;
}
BENCHMARK(BM_Watch20Fights)->Unit(benchmark::kMillisecond)->UseRealTime();


// One frame of a watched fight, as the program steps it: fights of seed 1 one after another,
// each new one built outside the timing once the last has shown its result.
void BM_WatchFrame(benchmark::State& state) {
  int fight = 1;
  auto watch = std::make_unique<game::SceneWatch>(content(), 1, fight, "");
  for (auto _ : state) {
    if (watch->step()) continue;
    state.PauseTiming();
    watch = std::make_unique<game::SceneWatch>(content(), 1, ++fight, "");
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * game::SceneWatch::kFrameSeconds, benchmark::Counter::kIsRate);
  state.counters["fights"] = fight;
}
BENCHMARK(BM_WatchFrame);

constexpr int kProcessFights = 200;
constexpr double kGoal = 15000.0;

// Game seconds in the fights the process runs: the same fights, run here once.
double processGameSeconds() {
  static const double seconds = [] {
    double sum = 0.0;
    for (int fight = 1; fight <= kProcessFights; ++fight) {
      game::SceneWatch w(content(), 1, fight, "");
      w.run();
      sum += w.world().time().scaledTime;
    }
    return sum;
  }();
  return seconds;
}

// Runs the program over `fights` fights with its cache in the scratch folder; the wall seconds
// from fork to exit, or a negative number when it failed.
double runProgram(const std::string& program, const std::string& fights) {
  struct Scratch {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ringside_watch_cache_" + std::to_string(::getpid()));
    ~Scratch() { std::filesystem::remove_all(path); }
  };
  static const Scratch scratch;
  const std::string cache = scratch.path.string();
  const auto before = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    execl(program.c_str(), program.c_str(), "--headless", "--watch", "--fights", fights.c_str(), "--seed", "1",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
}

// RINGSIDE_PROGRAM in the environment times another build of the program side by side.
void BM_WatchProcess(benchmark::State& state) {
  const char* env = std::getenv("RINGSIDE_PROGRAM");
  const std::string program = env && *env ? env : RINGSIDE_PROGRAM;
  const double gameSeconds = processGameSeconds();
  const std::string fights = std::to_string(kProcessFights);
  static bool warmed = false;
  if (!warmed) warmed = runProgram(program, "1") >= 0.0;  // untimed: fills the sound cache
  for (auto _ : state) {
    const double wall = runProgram(program, fights);
    if (wall < 0.0) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(wall);
    state.counters["game_s_per_wall_s"] = gameSeconds / wall;
  }
  state.counters["goal"] = kGoal;
}
BENCHMARK(BM_WatchProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", bench::minOf)
    ->ComputeStatistics("max", bench::maxOf);

}  // namespace
