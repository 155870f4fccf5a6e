// These tests draw without a display and play into no speaker: SDL's offscreen video and dummy
// audio drivers, unless the environment names others. The window refuses SDL's invisible
// drivers unless they are asked for by name, so they are asked for here, before any test runs.
#include <cstdlib>

namespace {
struct OffscreenDefaults {
  OffscreenDefaults() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} offscreenDefaults;
}  // namespace
