#include "engine/render/ProgramBinaryCache.h"

#include "engine/core/FileDescriptorIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr char kMagic[8] = {'R', 'S', 'P', 'R', 'O', 'G', '0', '1'};
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
// Far above any program's binary; a header claiming more is foreign.
constexpr uint64_t kMostBytes = uint64_t(1) << 30;

struct Header {
  char magic[8];
  uint64_t key;
  uint32_t format;
  uint32_t reserved;
  uint64_t size;
  uint64_t checksum;
};
static_assert(sizeof(Header) == 40, "the entry header is read and written as 40 bytes");

uint64_t fnv(uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
  return h;
}

}  // namespace

uint64_t ProgramBinaryCache::keyOf(const std::vector<std::string_view>& parts) {
  uint64_t h = kFnvOffset;
  for (std::string_view part : parts) {
    // The length first, so that where one part ends and the next begins is part of the key.
    const uint64_t n = part.size();
    h = fnv(h, &n, sizeof n);
    h = fnv(h, part.data(), part.size());
  }
  return h;
}

std::string ProgramBinaryCache::pathOf(uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.prog", static_cast<unsigned long long>(key));
  return folder_ + "/" + name;
}

std::optional<ProgramBinaryCache::Binary> ProgramBinaryCache::read(uint64_t key) const {
  if (!enabled()) return std::nullopt;
  const int fd = ::open(pathOf(key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<Binary> out;
  Header h{};
  const off_t size = ::lseek(fd, 0, SEEK_END);
  const bool headerOk = size >= static_cast<off_t>(sizeof h) && ::lseek(fd, 0, SEEK_SET) == 0 &&
                        readFully(fd, &h, sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
                        h.key == key && h.size > 0 && h.size <= kMostBytes &&
                        static_cast<uint64_t>(size) == sizeof h + h.size;
  if (headerOk) {
    Binary b;
    b.format = h.format;
    b.bytes.resize(static_cast<std::size_t>(h.size));
    if (readFully(fd, b.bytes.data(), b.bytes.size()) && fnv(kFnvOffset, b.bytes.data(), b.bytes.size()) == h.checksum)
      out = std::move(b);
  }
  ::close(fd);
  return out;
}

bool ProgramBinaryCache::write(uint64_t key, const Binary& binary) const {
  if (!enabled() || binary.bytes.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::string path = pathOf(key);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = key;
  h.format = binary.format;
  h.size = binary.bytes.size();
  h.checksum = fnv(kFnvOffset, binary.bytes.data(), binary.bytes.size());
  // A torn entry fails its checksum and the program is compiled again, which is all a cache
  // needs, so the first run's start does not wait on the disk.
  return replaceFileUnsynced(path, &h, sizeof h, binary.bytes.data(), binary.bytes.size());
}

}  // namespace engine
