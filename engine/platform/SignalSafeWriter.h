#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// Writes text and numbers to a file descriptor with write(2) only, through a small buffer on
// the stack: safe in a signal handler (no allocation, no stdio, no locks). At most maxBytes
// are written in all; anything past that is dropped. Write errors are ignored (there is
// nobody left to tell).
class SignalSafeWriter {
 public:
  SignalSafeWriter(int fd, std::size_t maxBytes) : fd_(fd), left_(maxBytes) {}
  ~SignalSafeWriter() { flush(); }
  SignalSafeWriter(const SignalSafeWriter&) = delete;
  SignalSafeWriter& operator=(const SignalSafeWriter&) = delete;

  SignalSafeWriter& text(std::string_view s);
  SignalSafeWriter& decimal(std::uint64_t value);
  // "0x" and lower-case hex digits.
  SignalSafeWriter& hex(std::uintptr_t value);
  void flush();
  // Bytes taken so far (within maxBytes).
  std::size_t taken() const { return taken_; }

 private:
  int fd_;
  std::size_t left_;
  std::size_t taken_ = 0;
  std::size_t used_ = 0;
  char buffer_[512];
};

}  // namespace engine
