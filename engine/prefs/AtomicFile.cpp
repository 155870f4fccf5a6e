/*
 * Replaces, sets aside and cleans up save files, handing failures back as text. A write goes to a
 * temporary file beside its target and takes the target's name only once its bytes are flushed.
 * The cleanup finds a leftover by the same suffix, so both must go on using kTempSuffix.
 */
#include "engine/prefs/AtomicFile.h"

#include "engine/core/FileDescriptorIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kTempSuffix = ".tmp";

}  // namespace

std::optional<std::string> writeFileAtomically(const std::string& folder, const std::string& path,
                                               const std::string& text) {
  std::error_code ec;
  // ec is not looked at: if the folder is still missing, open() below fails and its errno gives
  // the reason.
  fs::create_directories(folder, ec);
  const std::string tmp = path + kTempSuffix;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::string(std::strerror(errno));
  bool ok = writeFully(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  // Taken before close() and unlink(), which may overwrite errno.
  int err = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(tmp.c_str());
    return std::string(std::strerror(err));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return std::string(std::strerror(err));
  }
  // The rename has already taken effect, so a folder that cannot be opened or synced does not turn
  // the save into a failure.
  int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return std::nullopt;
}

std::optional<std::string> keepAside(const std::string& path, std::string& error) {
  std::error_code ec;
  std::string aside;
  // With 1 and 2 taken the file goes to ".corrupt-3"; with all 9999 taken, aside stays empty and
  // nothing is moved.
  for (int n = 1; n < 10000; ++n) {
    std::string candidate = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(candidate, ec)) {
      aside = candidate;
      break;
    }
  }
  if (aside.empty())
    ec = std::make_error_code(std::errc::file_exists);
  else
    fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  return aside;
}

void removeLeftoverTemp(const std::string& path, const std::function<void(const std::string&)>& note) {
  const std::string tmp = path + kTempSuffix;
  if (::unlink(tmp.c_str()) == 0) {
    if (note) note("removed " + tmp + ", left by a save that did not finish");
  } else if (errno != ENOENT && errno != ENOTDIR && note) {
    note("could not remove " + tmp + ", left by a save that did not finish: " + std::strerror(errno));
  }
}

}  // namespace engine
