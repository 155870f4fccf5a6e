#pragma once
#include <cstddef>

namespace engine {

// Whole reads and writes on a POSIX file descriptor: each goes on through short transfers and
// interrupted calls until all bytes are moved. False when the descriptor fails or (reading)
// the file ends first; how many bytes had moved by then is unspecified.
bool readFully(int fd, void* to, std::size_t bytes);
bool writeFully(int fd, const void* from, std::size_t bytes);

}  // namespace engine
