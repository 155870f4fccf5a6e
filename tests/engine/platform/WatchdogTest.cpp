#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/platform/Watchdog.h"

namespace {

// A loop that stops being fed ends the process with status 1 after saying where it stood; a
// watchdog that goes out of scope first lets the process go on.
TEST(WatchdogDeathTest, AStarvedWatchdogSaysTheLastMarkAndEndsTheProcess) {
  EXPECT_EXIT(
      {
        engine::Watchdog dog(std::chrono::seconds(1), [](int64_t mark) {
          std::fprintf(stderr, "stuck after event %lld\n", static_cast<long long>(mark));
        });
        dog.feed(41);
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
      },
      testing::ExitedWithCode(1), "stuck after event 41");
  { engine::Watchdog dog(std::chrono::seconds(1), [](int64_t) { std::abort(); }); }
}

}  // namespace
