#pragma once

namespace engine {

// Keeps the C library's main heap from creeping upward over a long run in the window. Call
// once, before the window and its threads start. Does nothing on other C libraries.
//
// glibc gives a block of its threshold or more (128 kB at the start) a mapping of its own when
// the heap has no free room for it, but raises the threshold to the size of each such block
// that is freed. After the first fight's music track (over 10 MB) is let go, the next tracks
// and the other large buffers a fight makes come from the main heap: each fight's new track
// and the gaps the old one leaves among blocks kept meanwhile lift the heap's top, and with it
// the resident memory, fight after fight. Fixing the threshold at kMappedBlockBytes stops it
// moving. It stays above the blocks of just over 64 kB that the software GL driver takes and
// gives back every frame: mapping those would cost the frame more than it saves.
void keepLargeBlocksMapped();

// Bytes from which a block that finds no free room in the heap gets a mapping of its own.
inline constexpr int kMappedBlockBytes = 128 * 1024;

// Gives the pages of the main heap's free blocks back to the system, wherever in the heap they
// lie (glibc's malloc_trim). glibc itself gives back only free room at the heap's top: a block
// still in use above a free stretch keeps that stretch resident. A frame whose blocks in use
// once reach a few megabytes past any frame before it (the software GL driver's per-frame
// blocks vary with what is on screen) grows the heap, a block made meanwhile can come to lie
// above the new room, and the resident memory stays that much higher for the rest of the run.
// Takes a few milliseconds over a heap of tens of megabytes: call it where a frame may take
// that, such as a scene load. Does nothing on other C libraries.
void giveBackFreeHeapPages();

}  // namespace engine
