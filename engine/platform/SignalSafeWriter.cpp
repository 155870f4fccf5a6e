/*
 * Collects bytes in a fixed buffer and hands them to write(2) when it is full, on flush() and on
 * destruction. Numbers are formatted in local arrays and then go through text(), so one byte limit
 * covers everything.
 */
#include "engine/platform/SignalSafeWriter.h"

#include <unistd.h>

#include <cerrno>

namespace engine {

SignalSafeWriter& SignalSafeWriter::text(std::string_view s) {
  for (char c : s) {
    if (left_ == 0) break;
    if (used_ == sizeof buffer_) flush();
    buffer_[used_++] = c;
    --left_;
    ++taken_;
  }
  return *this;
}

SignalSafeWriter& SignalSafeWriter::decimal(std::uint64_t value) {
  // Enough for the largest 64-bit value, 18446744073709551615; digits come out lowest first and
  // are reversed below.
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  char out[20];
  for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return text({out, static_cast<std::size_t>(n)});
}

SignalSafeWriter& SignalSafeWriter::hex(std::uintptr_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  char out[2 + 2 * sizeof(std::uintptr_t)] = {'0', 'x'};
  int n = 2;
  bool started = false;
  for (int shift = 8 * int(sizeof value) - 4; shift >= 0; shift -= 4) {
    const unsigned d = (value >> shift) & 15u;
    // Skips leading zeros but keeps the last digit, so 0 gives "0x0".
    started = started || d != 0 || shift == 0;
    if (started) out[n++] = kDigits[d];
  }
  return text({out, static_cast<std::size_t>(n)});
}

void SignalSafeWriter::flush() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Emptied even after a failed write, so text() has room again.
  used_ = 0;
}

}  // namespace engine
