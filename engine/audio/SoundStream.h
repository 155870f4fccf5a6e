#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class SampleCache;

// A long sound played from its sample cache entry (SampleCache) as it plays, so that only a
// bounded ring of it is in memory: the 16-bit samples SoundClip::toPcm16 makes of the entry's,
// the very samples SampleCache::read16 would give. It plays as a loop without end: sample k of
// the stream is sample k mod count of the entry; a voice that does not loop simply stops at
// count.
//
// One voice at a time reads it, from its start: VoiceMixer claims the stream when a voice of
// it starts and rewinds it when the clip is released (Mixer::releaseClip) or every voice
// stops. A start while it is claimed is refused.
//
// Threads: the output thread reads the ring (sampleAt within [consumed, available)) and says
// how far it has read (consumedTo), never waiting; fill() reads the file ahead into the ring on
// whichever thread calls it, under a lock only fillers and rewind take. With a filler thread
// (the default) the stream fills itself, waking when the reader moves on and every few
// milliseconds besides; without one, the owner calls fill() often enough.
class SoundStream {
 public:
  // Ring size in samples: a power of two. 32768 mono samples at 48 kHz hold 0.68 s.
  static constexpr std::size_t kDefaultRing = 32768;

  // The stream of key's entry in cache at sampleRate, checked whole first as read16 checks it
  // (its header, length, checksum and range), and with its ring filled from the start; nullptr
  // when there is no such entry or the cache is off. ringSamples is rounded up to a power of
  // two of at least 1024. Reads the file once through a small piece at a time.
  static std::unique_ptr<SoundStream> open(const SampleCache& cache, uint64_t key, int sampleRate,
                                           std::size_t ringSamples = kDefaultRing, bool fillerThread = true);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // Samples in the entry (over all channels).
  std::size_t count() const { return count_; }
  std::size_t ringSamples() const { return ring_.size(); }
  // Bytes held: the ring and the read piece.
  std::size_t bytesHeld() const { return ring_.size() * sizeof(int16_t) + piece_.size() * sizeof(float); }

  // --- Output thread ---
  // One past the last stream sample in the ring (acquire: the samples before it are there).
  uint64_t available() const { return filled_.load(std::memory_order_acquire); }
  // Stream sample k, for k in [the last consumedTo, available()).
  int16_t sampleAt(uint64_t k) const { return ring_[k & mask_]; }
  // Samples before k are no longer needed: the filler may reuse their room. Never waits.
  void consumedTo(uint64_t k);
  // True for the first caller after open or rewind; false while claimed.
  bool claim() { return !claimed_.exchange(true, std::memory_order_acq_rel); }

  // --- Any thread but the output's ---
  // Reads ahead as far as the ring has room. A read that fails leaves the ring as it was (the
  // reader stalls rather than plays what is not there) and is tried again on the next call.
  void fill();
  // Back to the stream's start, unclaimed, the ring filled again. Only while no voice reads it
  // (VoiceMixer calls it holding its render lock).
  void rewind();

 private:
  SoundStream(int fd, std::size_t count, std::size_t ringSamples);
  void fillLocked();
  void runFiller();

  int fd_ = -1;
  std::size_t count_ = 0;
  std::vector<int16_t> ring_;
  std::size_t mask_ = 0;
  std::vector<float> piece_;  // one read's worth of the entry's float samples
  std::atomic<uint64_t> filled_{0};
  std::atomic<uint64_t> consumed_{0};
  std::atomic<bool> claimed_{false};
  std::mutex fillMutex_;  // held by fill and rewind; never by the output thread
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool stopping_ = false;  // under wakeMutex_
  std::thread filler_;
};

}  // namespace engine
