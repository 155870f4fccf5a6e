// Child process of the RenderMemory benchmark: "bare" opens an SDL window with a GL 3.3 core
// context and presents one cleared frame; "watch" runs 300 frames of the watch scene in the
// window. Each then prints its peak resident memory (VmHWM, KiB) on stdout for its parent:
// rusage's figure would not do, since a spawned child starts with its parent's peak.
#include <epoxy/gl.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/WindowRunner.h"
#include "bench/RenderWatchScene.h"
#include "engine/platform/Window.h"

namespace {
long peakKiB() {
  std::ifstream in("/proc/self/status");
  std::string key;
  long value = -1;
  while (in >> key) {
    if (key == "VmHWM:") {
      in >> value;
      break;
    }
    std::getline(in, key);
  }
  return value;
}

int report(int status) {
  std::cout << peakKiB() << "\n";
  return status;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (std::strcmp(argv[1], "bare") == 0) {
    engine::WindowOptions o;
    o.vsync = false;
    engine::Window w(o);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    w.present();
    glFinish();
    return report(0);
  }
  if (std::strcmp(argv[1], "watch") == 0) {
    WindowRunOptions o;
    o.vsync = false;
    o.frames = 120;
    WindowRunner runner(o);
    auto scene = renderbench::makeWatchScene();
    return report(runner.run(scene.world(), std::cerr));
  }
  return 2;
}
