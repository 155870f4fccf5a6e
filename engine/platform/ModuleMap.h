#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine {

class SignalSafeWriter;

// The program and the libraries loaded into it, with the address range of each, so that a
// stack address can be written as "libSDL2-2.0.so.0+0x1f3a0" (an offset that addr2line turns
// into a function) without the folders the files sit in: those can hold the user's name.
// Read by a signal handler while the frame thread may be refreshing it: two tables, the
// reader taking the one last completed.
class ModuleMap {
 public:
  static constexpr std::size_t kMaxModules = 160;
  static constexpr std::size_t kNameBytes = 64;

  // Reads the modules loaded now. Not for signal handlers; one caller at a time.
  void refresh();
  // Safe in a signal handler: "name+0xoffset" for an address inside a module of the last
  // refresh, else the bare "0xaddress".
  void describe(std::uintptr_t address, SignalSafeWriter& out) const;

 private:
  struct Module {
    std::uintptr_t base = 0;   // load bias: offsets are taken from here
    std::uintptr_t begin = 0;  // lowest mapped byte of its loaded segments
    std::uintptr_t end = 0;    // one past the highest
    char name[kNameBytes] = {};
  };
  struct Table {
    Module modules[kMaxModules];
    std::size_t count = 0;
  };
  Table tables_[2];
  std::atomic<int> current_{0};
};

}  // namespace engine
