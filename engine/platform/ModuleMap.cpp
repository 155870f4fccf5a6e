/*
 * Lists the loaded modules through dl_iterate_phdr and turns an address into a module name and
 * offset. refresh() fills the table that is not current and publishes its index last; describe()
 * loads that index once and scans that table only. Before the first refresh the table is empty, so
 * addresses come out bare.
 */
#include "engine/platform/ModuleMap.h"

#include <link.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/platform/SignalSafeWriter.h"

namespace engine {

namespace {

std::string_view baseName(const char* path) {
  std::string_view p(path);
  const std::size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

}  // namespace

void ModuleMap::refresh() {
  const int slot = 1 - current_.load(std::memory_order_relaxed);
  Table& t = tables_[slot];
  t.count = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) -> int {
        auto& t = *static_cast<Table*>(data);
        if (t.count == kMaxModules) return 1;
        Module& m = t.modules[t.count];
        m.base = info->dlpi_addr;
        // An inverted range, so that the first loaded segment sets both ends.
        m.begin = UINTPTR_MAX;
        m.end = 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD) continue;
          const std::uintptr_t from = info->dlpi_addr + ph.p_vaddr;
          if (from < m.begin) m.begin = from;
          if (from + ph.p_memsz > m.end) m.end = from + ph.p_memsz;
        }
        // Without a loadable segment the count stays put, and the next module reuses this entry.
        if (m.end == 0) return 0;
        // The program itself comes with an empty name.
        std::string_view name = info->dlpi_name && *info->dlpi_name ? baseName(info->dlpi_name)
                                                                     : std::string_view(program_invocation_short_name);
        // Leaves room for the terminator: a 70-byte name keeps its first 63 bytes.
        if (name.size() >= kNameBytes) name = name.substr(0, kNameBytes - 1);
        std::memcpy(m.name, name.data(), name.size());
        m.name[name.size()] = '\0';
        ++t.count;
        return 0;
      },
      &t);
  current_.store(slot, std::memory_order_release);
}

void ModuleMap::describe(std::uintptr_t address, SignalSafeWriter& out) const {
  const Table& t = tables_[current_.load(std::memory_order_acquire)];
  for (std::size_t i = 0; i < t.count; ++i) {
    const Module& m = t.modules[i];
    if (address >= m.begin && address < m.end) {
      // With base 0x7f0000000000, address 0x7f000001f3a0 gives "+0x1f3a0".
      out.text(m.name).text("+").hex(address - m.base);
      return;
    }
  }
  out.hex(address);
}

}  // namespace engine
