/*
 * Steps a coroutine, then rethrows an exception its promise caught, clearing it first.
 */
#include "engine/core/Routine.h"

namespace engine {

void Routine::resume() {
  if (done()) return;
  h_.resume();
  if (h_.promise().error) {
    auto e = h_.promise().error;
    h_.promise().error = nullptr;
    std::rethrow_exception(e);
  }
}

}  // namespace engine
