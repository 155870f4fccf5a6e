#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/VoiceRecord.h"

namespace engine {

// The latest started sounds, oldest first, bounded: once full, each new record replaces the
// oldest. Game thread only.
class SoundHistory {
 public:
  static constexpr std::size_t kDefaultCapacity = 4096;

  // capacity 0 is taken as 1. Room for the records is taken as they come, up to capacity.
  explicit SoundHistory(std::size_t capacity = kDefaultCapacity);

  void push(VoiceRecord record);
  void clear();

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::size_t capacity() const { return capacity_; }
  // Records ever pushed since construction or the last clear, dropped ones included.
  uint64_t totalPushed() const { return total_; }

  // index 0 is the oldest kept record; index must be < size().
  const VoiceRecord& operator[](std::size_t index) const;
  const VoiceRecord& newest() const { return (*this)[count_ - 1]; }
  // The kept records, oldest first.
  std::vector<VoiceRecord> toVector() const;

 private:
  // Grows to capacity_ as records come (a headless fight starts a few hundred sounds, and a
  // world is made for each fight), then holds a ring.
  std::vector<VoiceRecord> slots_;
  std::size_t capacity_;
  std::size_t head_ = 0;  // slot of the oldest record
  std::size_t count_ = 0;
  uint64_t total_ = 0;
};

}  // namespace engine
