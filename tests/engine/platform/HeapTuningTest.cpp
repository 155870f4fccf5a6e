#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "engine/platform/HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;  // the sanitizer's allocator has no such threshold
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

// Keeps a block in use from being optimized away.
void* volatile gSink = nullptr;

void* filled(std::size_t bytes) {
  void* p = std::malloc(bytes);
  std::memset(p, 1, bytes);
  gSink = p;
  return p;
}

// A fight frees and makes sound buffers of over 10 MB: they must not grow the main heap, also
// after a large mapped block has been freed (which, left alone, glibc takes as a reason to
// serve blocks up to that size from the heap from then on). Each block is larger than all the
// free room the heaps have, so it cannot be served from there; it is mapped, or grows a heap.
TEST(HeapTuningTest, BlocksFromTheThresholdUpStayMappedAfterALargeOneIsFreed) {
#if defined(__GLIBC__)
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizer replaces the C library's allocator";
  engine::keepLargeBlocksMapped();
  const std::size_t room = mallinfo2().fordblks;
  std::free(filled(room + (std::size_t(16) << 20)));
  for (const std::size_t more : {std::size_t(1) << 20, std::size_t(12) << 20}) {
    const std::size_t bytes = room + more;
    const std::size_t before = mallinfo2().hblkhd;
    void* block = filled(bytes);
    EXPECT_GE(mallinfo2().hblkhd, before + bytes) << bytes << " bytes came from a heap";
    std::free(block);
  }
#else
  GTEST_SKIP() << "only glibc's allocator is tuned";
#endif
}

// Resident bytes of this process, from /proc/self/statm.
std::size_t residentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  unsigned long size = 0, resident = 0;
  if (f) {
    if (std::fscanf(f, "%lu %lu", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Free room below a block still in use stays resident until it is given back: 16 MB of small
// blocks freed under one kept block, then given back, leave the resident memory at least 8 MB
// lower than freeing alone did.
TEST(HeapTuningTest, FreeRoomBelowABlockInUseIsGivenBack) {
#if defined(__GLIBC__)
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizer replaces the C library's allocator";
  engine::keepLargeBlocksMapped();
  std::vector<void*> blocks;
  for (int i = 0; i < 4096; ++i) blocks.push_back(filled(4096));
  void* kept = filled(4096);  // after the others, from the top of the heap
  for (void* b : blocks) std::free(b);
  const std::size_t freed = residentBytes();
  engine::giveBackFreeHeapPages();
  EXPECT_LE(residentBytes() + (std::size_t(8) << 20), freed);
  std::free(kept);
#else
  GTEST_SKIP() << "only glibc's allocator is tuned";
#endif
}

}  // namespace
