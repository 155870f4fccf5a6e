// Peak memory as a player meets it: the whole process's peak resident set (the kernel's
// high-water mark, in MiB), on the offscreen driver at 1280x720, beside the bare
// window (an SDL window with a GL 3.3 context that clears and presents once) measured in the
// same run. The goal is at most 1.3x the bare window's median, which each case reports as
// x_bare, with bare_mib beside it. Cases (the benchmark's case argument):
//   0 bare         the reference
//   1 consent_first a first run ever (an empty data folder): the graphics quality is measured on
//                  a watched fight before the consent screen shows, 120 frames of it
//   2 consent      the consent screen again, 120 frames, on the settings the first run saved
//   3 fight        a watched fight in the window, --fixed-step for kFightFrames frames
// Each child is forked and exec'd afresh; its peak is its rusage's, which also counts this
// process's few megabytes at the fork, far below any child's own. Mesa's shader cache and the
// game's cache folder hold what untimed runs of each case made before (a player's usual
// start). RINGSIDE_PEAK_FIGHT_FRAMES overrides the fight's length (whole frames, 1 or more).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "bench/Statistics.h"

namespace {

namespace fs = std::filesystem;

enum Case { kBare, kConsentFirst, kConsent, kFight };

constexpr int kFightFrames = 2400;

const fs::path& scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("ringside_peak_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

int fightFrames() {
  const char* text = std::getenv("RINGSIDE_PEAK_FIGHT_FRAMES");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : kFightFrames;
}

// The data folder a case runs on: emptied before each run where the case is a first run.
fs::path dataDir(Case c) {
  const fs::path d = scratch() / (c == kConsent ? "data_again" : "data_fresh");
  if (c != kConsent) fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::vector<std::string> command(Case c) {
  if (c == kBare) return {RINGSIDE_BARE_WINDOW};
  std::vector<std::string> args = {RINGSIDE_PROGRAM, "--size", "1280x720", "--data-dir", dataDir(c).string()};
  if (c == kFight) {
    args.insert(args.end(), {"--watch", "--fixed-step", "--frames", std::to_string(fightFrames())});
  } else {
    args.insert(args.end(), {"--frames", "120"});
  }
  return args;
}

// The child's peak resident set in MiB; negative when it did not run to a clean end.
double peakMb(Case c) {
  const std::vector<std::string> args = command(c);
  const pid_t child = fork();
  if (child == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_CACHE_HOME", (scratch() / "cache").c_str(), 1);
    setenv("MESA_SHADER_CACHE_DIR", (scratch() / "mesa").c_str(), 1);
    if (std::FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
    if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "peak_memory_bench: %s did not run to its end\n", args[0].c_str());
    return -1.0;
  }
  return double(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

std::map<int, std::vector<double>>& peaks() {
  static std::map<int, std::vector<double>> p;
  return p;
}

void BM_PeakMemory(benchmark::State& state) {
  const auto which = static_cast<Case>(state.range(0));
  // Two untimed runs fill the caches: the driver's shader cache holds all that a case compiles
  // only after its second run (which adds a few entries), and a run that compiles anything at
  // all peaks some 11 MiB higher than one that compiles nothing.
  static std::map<int, bool> warmed;
  if (!warmed[which]) warmed[which] = peakMb(which) >= 0.0 && peakMb(which) >= 0.0;
  std::vector<double>& mine = peaks()[which];
  const double bare = bench::median(peaks()[kBare]);
  for (auto _ : state) {
    const double mb = peakMb(which);
    if (mb < 0.0) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    mine.push_back(mb);
    state.counters["peak_mib"] = mb;
    if (which != kBare && bare > 0.0) state.counters["x_bare"] = mb / bare;
  }
  if (which != kBare) state.counters["bare_mib"] = bare;
  if (which == kFight) state.counters["frames"] = fightFrames();
  state.counters["goal_x_bare"] = which == kBare ? 1.0 : 1.3;
}


// Bare first, so its median is there when the game's cases report against it. The times the
// table shows are the benchmark's own bookkeeping; the figures are the counters.
BENCHMARK(BM_PeakMemory)
    ->ArgName("case")
    ->DenseRange(kBare, kFight)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", bench::minOf)
    ->ComputeStatistics("max", bench::maxOf);

}  // namespace
