#pragma once
#include <cstddef>
#include <cstdint>

// The entry point every target in this folder defines: one input, any bytes. It returns 0 and
// must neither crash, leak, hang nor trip a sanitizer, whatever the bytes. libFuzzer calls it
// in a fuzzing build; ReplayMain calls it once for every file of a corpus in the normal build.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
