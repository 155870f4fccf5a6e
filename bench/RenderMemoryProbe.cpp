// Child process of the RenderMemory benchmark: "bare" opens an SDL window with a GL 3.3 core
// context and presents one cleared frame; "watch" runs 300 frames of the watch scene in the
// window. Each then exits, and its parent reads the peak resident memory.
#include <epoxy/gl.h>

#include <cstring>
#include <iostream>

#include "app/WindowRunner.h"
#include "bench/RenderWatchScene.h"
#include "engine/platform/Window.h"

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
    return 0;
  }
  if (std::strcmp(argv[1], "watch") == 0) {
    WindowRunOptions o;
    o.vsync = false;
    o.frames = 300;
    WindowRunner runner(o);
    auto scene = renderbench::makeWatchScene();
    return runner.run(scene.world(), std::cerr);
  }
  return 2;
}
