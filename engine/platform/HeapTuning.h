#pragma once

namespace engine {

// Keeps the C library's heap from creeping upward over a long run. Call once, first thing in
// main, before any thread starts.
//
// glibc raises its threshold for handing large blocks their own mapping each time such a block
// is freed; from then on the large buffers a scene makes and drops (meshes, sound, the
// driver's own) come from the main heap, and the gaps they leave between long-lived blocks
// keep the heap's top, and so the resident memory, a little higher after every fight. Fixing
// the threshold keeps every block of 256 kB or more in a mapping of its own, returned whole
// when it is freed. Does nothing on other C libraries.
void keepLargeBlocksMapped();

}  // namespace engine
