#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A folder of made sound samples (mono or interleaved float PCM), one file per key, so that
// sounds synthesized once need not be synthesized again on the next run. The key names what
// made the samples (a hash of the recipe, its arguments and the synthesis code's version:
// keyOf); a different recipe gives a different file, never a stale one.
//
// An entry is checked on every read: its header (the key, the sample rate, the count), its
// length and a checksum of the samples. Anything amiss (a short, corrupt or foreign file) reads
// as no entry, and the caller makes the samples and writes them again. Writes go to a temporary
// file that is renamed over the entry, so a reader sees a whole entry or none; a write that
// fails leaves nothing behind and is not reported (the samples are simply made next time too).
// No thread or clock is involved: it works the same where there are none.
class SampleCache {
 public:
  // folder: where the entries live, created on the first write. Empty: a cache that holds
  // nothing and writes nothing.
  explicit SampleCache(std::string folder = {}) : folder_(std::move(folder)) {}

  bool enabled() const { return !folder_.empty(); }
  const std::string& folder() const { return folder_; }

  // The samples stored under key at sampleRate, or nothing when there is no whole, matching
  // entry.
  std::optional<std::vector<float>> read(uint64_t key, int sampleRate) const;
  // The same entry as 16-bit samples (SoundClip::toPcm16 of each), read and checked a piece at
  // a time so that the float samples are never all in memory at once. An entry holding a
  // sample outside [-1, 1] (or NaN), which no 16-bit sample could stand for, reads as none.
  std::optional<std::vector<int16_t>> read16(uint64_t key, int sampleRate) const;
  // key's entry opened for reading a piece at a time (SoundStream): checked first as read16
  // checks it, by a pass through it. The open file (close it with ::close), and its sample
  // count in count; -1 when read16 would give nothing. Sample i lies at byte dataOffset(i).
  int openChecked16(uint64_t key, int sampleRate, uint64_t& count) const;
  static uint64_t dataOffset(uint64_t i);
  // Stores samples under key; false when the cache is off or the entry could not be written.
  bool write(uint64_t key, int sampleRate, std::span<const float> samples) const;
  // The file of key's entry (whether or not it exists).
  std::string pathOf(uint64_t key) const;

  // A 64-bit key for a recipe's description (its kind, its arguments' bytes, a version).
  static uint64_t keyOf(std::string_view description);

 private:
  // Samples read at a time by read16; even, as the checksum reads them in pairs.
  static constexpr std::size_t kReadPiece = 16384;
  std::string folder_;
};

}  // namespace engine
