#pragma once
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace engine {

// A short text written on one thread and read from a signal handler that may interrupt the
// write: two fixed buffers, the reader always taking the one last completed. No allocation.
// Text beyond Capacity bytes is cut.
template <std::size_t Capacity>
class FixedText {
 public:
  FixedText() = default;
  explicit FixedText(std::string_view text) { set(text); }
  FixedText(const FixedText&) = delete;
  FixedText& operator=(const FixedText&) = delete;

  // Not for signal handlers; one writer at a time.
  void set(std::string_view text) {
    const int slot = 1 - current_.load(std::memory_order_relaxed);
    const std::size_t n = text.size() < Capacity ? text.size() : Capacity;
    std::memcpy(slots_[slot].bytes, text.data(), n);
    slots_[slot].size = n;
    current_.store(slot, std::memory_order_release);
  }
  // Safe in a signal handler: the last text set() completed.
  std::string_view view() const {
    const Slot& s = slots_[current_.load(std::memory_order_acquire)];
    return {s.bytes, s.size};
  }

 private:
  struct Slot {
    char bytes[Capacity] = {};
    std::size_t size = 0;
  };
  Slot slots_[2];
  std::atomic<int> current_{0};
  static_assert(std::atomic<int>::is_always_lock_free);
};

}  // namespace engine
