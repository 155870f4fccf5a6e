#include "engine/audio/SoundStream.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/audio/SampleCache.h"
#include "engine/audio/SoundClip.h"

namespace engine {

namespace {

constexpr std::size_t kMinRing = 1024;
// Samples read from the file at a time: an eighth of the ring, so a filler that woke late
// still catches up in a few reads.
constexpr std::size_t kPieceDivisor = 8;
// A filler wakes at least this often: the reader's wake-up is only a hint.
constexpr auto kFillerNap = std::chrono::milliseconds(5);

std::size_t ringSize(std::size_t asked) {
  std::size_t n = kMinRing;
  while (n < asked) n *= 2;
  return n;
}

}  // namespace

std::unique_ptr<SoundStream> SoundStream::open(const SampleCache& cache, uint64_t key, int sampleRate,
                                               std::size_t ringSamples, bool fillerThread) {
  uint64_t count = 0;
  const int fd = cache.openChecked16(key, sampleRate, count);
  if (fd < 0) return nullptr;
  std::unique_ptr<SoundStream> s(new SoundStream(fd, static_cast<std::size_t>(count), ringSize(ringSamples)));
  s->fill();
  if (fillerThread) s->filler_ = std::thread([raw = s.get()] { raw->runFiller(); });
  return s;
}

SoundStream::SoundStream(int fd, std::size_t count, std::size_t ringSamples)
    : fd_(fd), count_(count), ring_(ringSamples), mask_(ringSamples - 1), piece_(ringSamples / kPieceDivisor) {}

SoundStream::~SoundStream() {
  if (filler_.joinable()) {
    {
      std::lock_guard lock(wakeMutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    filler_.join();
  }
  ::close(fd_);
}

void SoundStream::consumedTo(uint64_t k) {
  consumed_.store(k, std::memory_order_release);
  // No lock: a wake-up lost to the race is made up by the filler's nap.
  wake_.notify_one();
}

void SoundStream::fill() {
  std::lock_guard lock(fillMutex_);
  fillLocked();
}

void SoundStream::fillLocked() {
  uint64_t filled = filled_.load(std::memory_order_relaxed);
  // The reader may be past what it last said; a stale figure only leaves room unused.
  const uint64_t limit = consumed_.load(std::memory_order_acquire) + ring_.size();
  while (filled < limit) {
    // One piece, up to the entry's end: the next piece wraps to its start.
    const std::size_t from = static_cast<std::size_t>(filled % count_);
    const std::size_t n = std::min({piece_.size(), count_ - from, static_cast<std::size_t>(limit - filled)});
    const std::size_t bytes = n * sizeof(float);
    const auto at = static_cast<off_t>(SampleCache::dataOffset(from));
    if (::pread(fd_, piece_.data(), bytes, at) != static_cast<ssize_t>(bytes)) break;
    for (std::size_t i = 0; i < n; ++i) ring_[(filled + i) & mask_] = SoundClip::toPcm16(piece_[i]);
    filled += n;
    filled_.store(filled, std::memory_order_release);
  }
}

void SoundStream::rewind() {
  std::lock_guard lock(fillMutex_);
  filled_.store(0, std::memory_order_relaxed);
  consumed_.store(0, std::memory_order_relaxed);
  claimed_.store(false, std::memory_order_relaxed);
  fillLocked();
}

void SoundStream::runFiller() {
  std::unique_lock lock(wakeMutex_);
  while (!stopping_) {
    lock.unlock();
    fill();
    lock.lock();
    if (!stopping_) wake_.wait_for(lock, kFillerNap);
  }
}

}  // namespace engine
