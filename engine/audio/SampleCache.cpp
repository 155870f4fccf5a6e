#include "engine/audio/SampleCache.h"

#include "engine/audio/SoundClip.h"
#include "engine/core/FileDescriptorIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr char kMagic[8] = {'R', 'S', 'S', 'M', 'P', 'L', '0', '1'};
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

struct Header {
  char magic[8];
  uint64_t key;
  uint32_t sampleRate;
  uint32_t reserved;
  uint64_t count;
  uint64_t checksum;
};
static_assert(sizeof(Header) == 40, "the entry header is read and written as 40 bytes");

// Word by word rather than byte by byte: a music track is millions of samples, and the check
// runs on every read. Fed in pieces of an even number of samples, it gives what one pass over
// them all gives.
struct Checksum {
  uint64_t h = kFnvOffset;
  std::size_t count = 0;
  void add(std::span<const float> samples) {
    const std::size_t n = samples.size();
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
      uint64_t word;
      std::memcpy(&word, samples.data() + i, sizeof word);
      h = (h ^ word) * kFnvPrime;
      h ^= h >> 29;
    }
    if (i < n) {
      uint32_t last;
      std::memcpy(&last, samples.data() + i, sizeof last);
      h = (h ^ last) * kFnvPrime;
    }
    count += n;
  }
  uint64_t value() const { return h ^ count; }
};

uint64_t checksumOf(std::span<const float> samples) {
  Checksum c;
  c.add(samples);
  return c.value();
}

}  // namespace

uint64_t SampleCache::keyOf(std::string_view description) {
  uint64_t h = kFnvOffset;
  for (unsigned char c : description) h = (h ^ c) * kFnvPrime;
  return h;
}

std::string SampleCache::pathOf(uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.pcm", static_cast<unsigned long long>(key));
  return folder_ + "/" + name;
}

namespace {

// The open entry's sample count when its header and length match key and sampleRate; 0 when
// they do not.
uint64_t wholeEntry(int fd, uint64_t key, int sampleRate, Header& h) {
  const off_t size = ::lseek(fd, 0, SEEK_END);
  const bool ok = size >= static_cast<off_t>(sizeof h) && ::lseek(fd, 0, SEEK_SET) == 0 && readFully(fd, &h, sizeof h) &&
                  std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.key == key &&
                  h.sampleRate == static_cast<uint32_t>(sampleRate) && h.count > 0 &&
                  static_cast<uint64_t>(size) == sizeof h + h.count * sizeof(float);
  return ok ? h.count : 0;
}

}  // namespace

std::optional<std::vector<float>> SampleCache::read(uint64_t key, int sampleRate) const {
  if (!enabled()) return std::nullopt;
  const int fd = ::open(pathOf(key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<float>> out;
  Header h{};
  if (const uint64_t count = wholeEntry(fd, key, sampleRate, h)) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    if (readFully(fd, samples.data(), samples.size() * sizeof(float)) && checksumOf(samples) == h.checksum)
      out = std::move(samples);
  }
  ::close(fd);
  return out;
}

namespace {

// One pass through the open entry's count samples after its header, a piece at a time, each
// piece to use; false when a read fails, a sample lies outside [-1, 1] (or is NaN), or the
// checksum does not match.
template <class Use>
bool checkedPass(int fd, uint64_t count, uint64_t checksum, std::size_t pieceSamples, Use use) {
  std::vector<float> piece(pieceSamples);
  Checksum sum;
  for (std::size_t at = 0; at < count; at += piece.size()) {
    const std::size_t n = std::min<std::size_t>(piece.size(), count - at);
    if (!readFully(fd, piece.data(), n * sizeof(float))) return false;
    sum.add(std::span<const float>(piece.data(), n));
    bool inRange = true;
    for (std::size_t i = 0; i < n; ++i) inRange = inRange && std::abs(piece[i]) <= 1.0f;
    if (!inRange) return false;
    use(at, std::span<const float>(piece.data(), n));
  }
  return sum.value() == checksum;
}

}  // namespace

std::optional<std::vector<int16_t>> SampleCache::read16(uint64_t key, int sampleRate) const {
  if (!enabled()) return std::nullopt;
  const int fd = ::open(pathOf(key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<int16_t>> out;
  Header h{};
  if (const uint64_t count = wholeEntry(fd, key, sampleRate, h)) {
    // A piece at a time, so the float samples are never all in memory beside the 16-bit ones.
    std::vector<int16_t> samples(static_cast<std::size_t>(count));
    auto keep = [&](std::size_t at, std::span<const float> piece) {
      for (std::size_t i = 0; i < piece.size(); ++i) samples[at + i] = SoundClip::toPcm16(piece[i]);
    };
    if (checkedPass(fd, count, h.checksum, kReadPiece, keep)) out = std::move(samples);
  }
  ::close(fd);
  return out;
}

int SampleCache::openChecked16(uint64_t key, int sampleRate, uint64_t& count) const {
  count = 0;
  if (!enabled()) return -1;
  const int fd = ::open(pathOf(key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  Header h{};
  const uint64_t n = wholeEntry(fd, key, sampleRate, h);
  if (n == 0 || !checkedPass(fd, n, h.checksum, kReadPiece, [](std::size_t, std::span<const float>) {})) {
    ::close(fd);
    return -1;
  }
  count = n;
  return fd;
}

uint64_t SampleCache::dataOffset(uint64_t i) { return sizeof(Header) + i * sizeof(float); }

bool SampleCache::write(uint64_t key, int sampleRate, std::span<const float> samples) const {
  if (!enabled() || samples.empty() || sampleRate <= 0) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::string path = pathOf(key);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = key;
  h.sampleRate = static_cast<uint32_t>(sampleRate);
  h.count = samples.size();
  h.checksum = checksumOf(samples);
  // An entry torn by a crash fails its checksum and is made again, which is all a cache needs,
  // so the first run's start does not wait on the disk.
  return replaceFileUnsynced(path, &h, sizeof h, samples.data(), samples.size_bytes());
}

}  // namespace engine
