/*
 * Tests a folder by using it: makes it when missing, then creates and removes a probe file, so the
 * answer comes from a real attempt and not from reading permission bits.
 */
#include "engine/prefs/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> whyUnusableDataFolder(const std::string& folder) {
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return folder + " is a file, not a folder";
  if (!fs::exists(folder, ec) && !fs::create_directories(folder, ec))
    return folder + " cannot be made: " + (ec ? ec.message() : std::string("unknown reason"));
  const fs::path probe = fs::path(folder) / ".ringside-write-check";
  {
    // The block closes the stream before the probe is removed.
    std::ofstream out(probe, std::ios::binary);
    if (!out) return folder + " cannot be written: " + std::strerror(errno);
  }
  fs::remove(probe, ec);
  return std::nullopt;
}

}  // namespace engine
