/*
 * Runs the hang check on a thread that lives as long as its object; feed() hands over the time and
 * mark through atomics, so the loop never waits on a lock, and mutex_ guards only stop_.
 */
#include "engine/platform/Watchdog.h"

#include <cstdlib>

namespace engine {

Watchdog::Watchdog(std::chrono::seconds limit, std::function<void(int64_t mark)> onHang)
    : limit_(limit), onHang_(std::move(onHang)), fedAt_(std::chrono::steady_clock::now().time_since_epoch().count()) {
  thread_ = std::thread([this] { watch(); });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the change cannot fall between watch()'s test of stop_ and its sleep,
    // which would lose the wake-up.
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Watchdog::feed(int64_t mark) {
  mark_.store(mark, std::memory_order_relaxed);
  fedAt_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

void Watchdog::watch() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) {
    const auto fed = std::chrono::steady_clock::duration(fedAt_.load(std::memory_order_relaxed));
    if (std::chrono::steady_clock::now().time_since_epoch() - fed < limit_) continue;
    if (onHang_) onHang_(mark_.load(std::memory_order_relaxed));
    std::_Exit(1);
  }
}

}  // namespace engine
