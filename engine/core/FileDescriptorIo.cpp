/*
 * Moves whole buffers through POSIX read and write, and builds file replacement on the write loop.
 * Both loops advance a byte pointer and shrink the remaining count by what each call reports, so a
 * zero-byte request succeeds without a system call.
 */
#include "engine/core/FileDescriptorIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

bool readFully(int fd, void* to, std::size_t bytes) {
  auto* p = static_cast<char*>(to);
  while (bytes > 0) {
    const ssize_t got = ::read(fd, p, bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    bytes -= static_cast<std::size_t>(got);
  }
  return true;
}

bool writeFully(int fd, const void* from, std::size_t bytes) {
  const auto* p = static_cast<const char*>(from);
  while (bytes > 0) {
    const ssize_t put = ::write(fd, p, bytes);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    bytes -= static_cast<std::size_t>(put);
  }
  return true;
}

bool replaceFileUnsynced(const std::string& path, const void* head, std::size_t headBytes, const void* body,
                         std::size_t bodyBytes) {
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = writeFully(fd, head, headBytes) && writeFully(fd, body, bodyBytes);
  // Closed before the results are tested, so a failed write still releases the descriptor, and an
  // error reported only by close still prevents the rename.
  const bool closed = ::close(fd) == 0;
  if (!ok || !closed || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
