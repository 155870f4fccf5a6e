// The web has no stack walk: a crash report made there lists no frames.
#pragma once

static inline int backtrace(void** frames, int size) {
  (void)frames;
  (void)size;
  return 0;
}
