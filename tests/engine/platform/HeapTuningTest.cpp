#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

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

}  // namespace
