#include "engine/platform/HeapTuning.h"

// Any C library header says which library this is; glibc's own names come with <malloc.h>.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
  // Setting the threshold by hand also stops glibc from moving it.
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
#endif
}

void giveBackFreeHeapPages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine
