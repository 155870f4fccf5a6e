// Frame times of the watch scene in a window on the offscreen driver, frame by frame:
//
//   render_frames [--from N] [--to M] [--size WxH] [--quality full|low]
//
// Runs the program's own fight scene at a fixed 1/60 s a frame and times frames N..M (default
// 1200..1800) from the start of the tick to the end of the presented, finished frame. Prints
// one line: min, median, p95 and max of the wall-clock milliseconds, and the CPU milliseconds
// per frame of the main thread and of the whole process (the driver's threads included), which
// a busy machine disturbs far less than the wall clock.
#include <epoxy/gl.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/WindowRunner.h"
#include "bench/RenderWatchScene.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"

namespace {

double clockMs(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

struct Args {
  int from = 1200, to = 1800;
  glm::ivec2 size{1280, 720};
  std::string quality;
};

bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--from") a.from = std::atoi(v.c_str());
    else if (k == "--to") a.to = std::atoi(v.c_str());
    else if (k == "--quality") a.quality = v;
    else if (k == "--size") {
      auto s = parseWindowSize(v);
      if (!s) return false;
      a.size = *s;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && a.from >= 1 && a.to >= a.from;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!parse(argc, argv, args)) {
    std::fprintf(stderr, "usage: render_frames [--from N] [--to M] [--size WxH] [--quality full|low]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  renderbench::limitDriverThreads();
  WindowRunOptions o;
  o.size = args.size;
  o.vsync = false;
  WindowRunner runner(o);
  if (!args.quality.empty()) runner.renderer().setQuality(engine::parseRenderQuality(args.quality).value());
  auto scene = renderbench::makeWatchScene();
  runner.attach(scene.world());
  std::vector<double> wall, main, total;
  double seconds = 0.0;
  for (int frame = 1; frame <= args.to; ++frame) {
    const double w0 = clockMs(CLOCK_MONOTONIC), m0 = clockMs(CLOCK_THREAD_CPUTIME_ID),
                 p0 = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    scene.world().tick(1.0f / 60.0f);
    seconds += 1.0 / 60.0;
    runner.drawFrame(scene.world(), seconds);
    runner.window().present();
    glFinish();
    if (frame < args.from) continue;
    wall.push_back(clockMs(CLOCK_MONOTONIC) - w0);
    main.push_back(clockMs(CLOCK_THREAD_CPUTIME_ID) - m0);
    total.push_back(clockMs(CLOCK_PROCESS_CPUTIME_ID) - p0);
  }
  auto mean = [](const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) s += x;
    return s / double(v.size());
  };
  const engine::RenderStats& stats = runner.renderer().stats();
  std::printf("last frame: %d draws, %d instances, %zu triangles, %d lights, shadows %s\n", stats.drawCalls,
              stats.instances, stats.triangles, stats.lights, stats.shadows ? "on" : "off");
  std::printf("frames %d..%d  wall ms: min %.2f median %.2f p95 %.2f max %.2f  cpu ms/frame: main %.2f total %.2f\n",
              args.from, args.to, percentile(wall, 0.0), percentile(wall, 0.5), percentile(wall, 0.95),
              percentile(wall, 1.0), mean(main), mean(total));
  return 0;
}
