// The watch scene at 1280x720 on the offscreen driver (llvmpipe, 2 threads unless
// LP_NUM_THREADS says otherwise): whole frames, our own CPU work per frame, and the time from
// start to the first presented frame. Peak memory against a bare GL window is the probe's job
// (RenderMemory below runs it as child processes).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/WindowRunner.h"
#include "bench/RenderWatchScene.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"

extern char** environ;

namespace {

WindowRunOptions benchWindow() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  renderbench::limitDriverThreads();
  WindowRunOptions o;
  o.size = {1280, 720};
  o.vsync = false;
  return o;
}

// One frame as the window runs it: tick, draw, present; glFinish so the driver's work counts.
// The argument is the quality (engine::RenderQuality: 0 full, 1 low).
void WatchFrame(benchmark::State& state) {
  WindowRunner runner(benchWindow());
  runner.renderer().setQuality(engine::RenderQuality(state.range(0)));
  auto scene = renderbench::makeWatchScene();
  runner.attach(scene.world());
  double t = 0.0;
  for (int i = 0; i < 120; ++i) scene.world().tick(1.0f / 60.0f);  // into the fight
  for (auto _ : state) {
    scene.world().tick(1.0f / 60.0f);
    t += 1.0 / 60.0;
    runner.drawFrame(scene.world(), t);
    runner.window().present();
    glFinish();
  }
  const auto& s = runner.renderer().stats();
  state.counters["draws"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = double(s.triangles);
}
BENCHMARK(WatchFrame)->Arg(0)->Arg(1)->ArgName("low")->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true)->MinTime(2.0);

// Our own work per frame outside the GL driver: the world's frame (fight logic, animation, IK)
// and the renderer gathering the scene into instance batches. A fresh fight every 10 seconds of
// game time, so the frames measured are of fighters boxing, not of a finished bout.
void WatchOwnCpu(benchmark::State& state) {
  WindowRunner runner(benchWindow());
  auto scene = renderbench::makeWatchScene();
  int instances = 0, frame = 0;
  for (auto _ : state) {
    if (++frame % 600 == 0) {
      state.PauseTiming();
      scene = renderbench::makeWatchScene(uint64_t(frame));
      state.ResumeTiming();
    }
    scene.world().tick(1.0f / 60.0f);
    instances = runner.renderer().prepare(scene.world());
    benchmark::DoNotOptimize(instances);
  }
  state.counters["instances"] = instances;
  state.counters["goal_us"] = 1000.0;  // our own work stays within 1 ms a frame
}
BENCHMARK(WatchOwnCpu)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The renderer's gathering alone on one mid-fight frame held still: culling, local lights,
// batching and the shadow-reach test, without the fight's own frame.
void RendererPrepare(benchmark::State& state) {
  WindowRunner runner(benchWindow());
  auto scene = renderbench::makeWatchScene();
  for (int i = 0; i < 300; ++i) scene.world().tick(1.0f / 60.0f);
  int instances = 0;
  for (auto _ : state) {
    instances = runner.renderer().prepare(scene.world());
    benchmark::DoNotOptimize(instances);
  }
  state.counters["instances"] = instances;
}
BENCHMARK(RendererPrepare)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// From nothing to the first presented frame of the watch scene: window, context, shaders,
// fonts, content and arena, one tick, one frame. The first run also loads the driver.
void StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    WindowRunner runner(benchWindow());
    auto scene = renderbench::makeWatchScene();
    runner.attach(scene.world());
    scene.world().tick(1.0f / 60.0f);
    runner.drawFrame(scene.world(), 0.0);
    runner.window().present();
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Runs the probe in a mode and reads back the peak it prints.
long childPeakKiB(const char* mode) {
  const std::string out = "/tmp/ringside_probe_" + std::to_string(::getpid()) + ".txt";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const char* argv[] = {RINGSIDE_RENDER_PROBE, mode, nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, RINGSIDE_RENDER_PROBE, &files, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  long kib = -1;
  std::ifstream(out) >> kib;
  std::remove(out.c_str());
  return kib;
}

// Peak resident memory of the watch scene in a window against a bare SDL window with a GL
// context on the same driver, each a process of its own.
void RenderMemory(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  renderbench::limitDriverThreads();
  long bare = 0, watch = 0;
  for (auto _ : state) {
    bare = childPeakKiB("bare");
    watch = childPeakKiB("watch");
  }
  if (bare <= 0 || watch <= 0) {
    state.SkipWithError("the memory probe did not run");
    return;
  }
  state.counters["bare_MiB"] = double(bare) / 1024.0;
  state.counters["watch_MiB"] = double(watch) / 1024.0;
  state.counters["ratio"] = double(watch) / double(bare);
}
BENCHMARK(RenderMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
