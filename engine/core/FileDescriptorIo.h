#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Whole reads and writes on a POSIX file descriptor: each goes on through short transfers and
// interrupted calls until all bytes are moved. False when the descriptor fails or (reading)
// the file ends first; how many bytes had moved by then is unspecified.
bool readFully(int fd, void* to, std::size_t bytes);
bool writeFully(int fd, const void* from, std::size_t bytes);

// Puts a file of head then body at path, all or nothing: written to a temporary file beside it,
// unique to this process so that two processes filling one folder never share one, and renamed
// over path. Not synced to the disk: for caches, whose entries carry a checksum that a torn
// write fails. False (and no temporary left) when any step fails.
bool replaceFileUnsynced(const std::string& path, const void* head, std::size_t headBytes, const void* body,
                         std::size_t bodyBytes);

}  // namespace engine
