#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A folder of linked GL programs as the driver hands them out (glGetProgramBinary), one file
// per key, so that a program compiled once is not compiled again on the next run: the driver's
// GLSL compiler costs milliseconds and megabytes for each program it builds, even where the
// driver keeps its own compiled code. The key (keyOf) names the driver and the program's
// sources, so an entry is never taken for another driver's or another source's program.
//
// An entry is checked on every read: its header (the key, the size), its length and a checksum
// of the bytes. Anything amiss (a short, corrupt or foreign file) reads as no entry. A driver
// may still refuse a binary it made (after an update its strings did not show): the caller then
// compiles as usual and writes the entry again. Writes go to a temporary file renamed over the
// entry; a write that fails leaves nothing behind and is not reported. No GL call is made here.
class ProgramBinaryCache {
 public:
  // What glGetProgramBinary gives: the driver's format and its bytes.
  struct Binary {
    uint32_t format = 0;
    std::vector<char> bytes;
    bool operator==(const Binary&) const = default;
  };

  // folder: where the entries live, created on the first write. Empty: a cache that holds
  // nothing and writes nothing.
  explicit ProgramBinaryCache(std::string folder = {}) : folder_(std::move(folder)) {}

  bool enabled() const { return !folder_.empty(); }
  // The binary stored under key, or nothing when there is no whole entry of that key.
  std::optional<Binary> read(uint64_t key) const;
  // Stores binary under key; false when the cache is off, the binary empty or the entry could
  // not be written.
  bool write(uint64_t key, const Binary& binary) const;
  // The file of key's entry (whether or not it exists).
  std::string pathOf(uint64_t key) const;

  // A 64-bit key for the driver's description (vendor, renderer, version) and the program's
  // stage sources, each taken whole: parts that differ in any byte or in where they split
  // give other keys.
  static uint64_t keyOf(const std::vector<std::string_view>& parts);

 private:
  std::string folder_;
};

}  // namespace engine
