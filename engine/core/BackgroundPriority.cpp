#include "engine/core/BackgroundPriority.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

void runAtBackgroundPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // On Linux a thread id names just that thread here, not its whole process.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
}

}  // namespace engine
