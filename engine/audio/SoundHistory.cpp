/*
 * Keeps the latest records in a ring that grows by appending, then overwrites its oldest slot.
 * Reads count from head_, so index order is age order.
 */
#include "engine/audio/SoundHistory.h"

#include <cassert>

namespace engine {

SoundHistory::SoundHistory(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

void SoundHistory::push(VoiceRecord record) {
  ++total_;
  // Happens only after clear(), which keeps the old slots: they are refilled before the vector
  // grows.
  if (count_ < slots_.size()) {
    slots_[(head_ + count_) % slots_.size()] = std::move(record);
    ++count_;
    return;
  }
  // Not yet full the first time round: the ring has not turned, so the oldest is at slot 0.
  if (slots_.size() < capacity_) {
    slots_.push_back(std::move(record));
    ++count_;
    return;
  }
  // With three slots and head_ 2, slot 2 is replaced and head_ wraps to 0.
  slots_[head_] = std::move(record);
  head_ = (head_ + 1) % slots_.size();
}

void SoundHistory::clear() {
  head_ = 0;
  count_ = 0;
  total_ = 0;
}

const VoiceRecord& SoundHistory::operator[](std::size_t index) const {
  assert(index < count_ && "SoundHistory index out of range: check size() first");
  return slots_[(head_ + index) % slots_.size()];
}

std::vector<VoiceRecord> SoundHistory::toVector() const {
  std::vector<VoiceRecord> out;
  out.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) out.push_back((*this)[i]);
  return out;
}

}  // namespace engine
