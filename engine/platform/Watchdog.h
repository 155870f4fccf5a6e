#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// Ends a process whose loop has stopped: a thread that looks every second and, when feed()
// has not been called for limit of wall time (a frame that never ends, a loop that spins
// inside one frame), calls onHang with the last mark fed and then ends the process with
// status 1 (std::_Exit: the stuck thread's state is left as it is). onHang runs on the
// watchdog's thread while the loop's thread may still be running: it may read only the mark
// and what never changes. Headless runners use it; the wall clock it reads never reaches the
// game.
class Watchdog {
 public:
  Watchdog(std::chrono::seconds limit, std::function<void(int64_t mark)> onHang);
  // Stops the thread; the process goes on.
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // The loop is alive; mark says where it is (the runner's own count), for onHang.
  void feed(int64_t mark);

 private:
  void watch();

  std::chrono::steady_clock::duration limit_;
  std::function<void(int64_t)> onHang_;
  std::atomic<int64_t> mark_{0};
  std::atomic<std::chrono::steady_clock::rep> fedAt_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
