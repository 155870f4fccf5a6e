/*
 * Finds the data folder by probing the disk for one that holds anim/. The environment and the
 * executable's link are read in one place and passed on as plain arguments, so the search itself
 * can be run for any program path.
 */
#include "engine/core/AssetPaths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Every data folder has anim/ (the skeleton lives there); a folder without it is not ours.
bool holdsAssets(const fs::path& dir) {
  // With an error code, a missing or unreadable path counts as no match instead of throwing, so
  // the search moves on.
  std::error_code ec;
  return fs::is_directory(dir / "anim", ec);
}

}  // namespace

std::string findAssetsDir(std::string_view override, const std::string& program) {
  if (!override.empty()) {
    if (!holdsAssets(override))
      throw std::runtime_error("RINGSIDE_ASSETS=" + std::string(override) +
                               " is not the game's assets folder (no such folder " + (fs::path(override) / "anim").string() +
                               "); point it at the folder holding anim/, or unset it to use the one beside the program");
    return std::string(override);
  }
  if (program.empty()) return "assets";
  const fs::path bin = fs::path(program).parent_path();
  if (const fs::path installed = bin.parent_path() / "share" / "ringside"; holdsAssets(installed))
    return installed.string();
  fs::path dir = bin;
  // For /a/bin/game this tries /a/bin/assets, /a/assets and /assets, then breaks: the root's
  // parent is the root itself.
  for (int up = 0; up < 6 && !dir.empty(); ++up) {
    if (const fs::path candidate = dir / "assets"; holdsAssets(candidate)) return candidate.string();
    if (dir == dir.root_path()) break;
    dir = dir.parent_path();
  }
  return "assets";
}

std::string assetsDir() {
  const char* env = std::getenv("RINGSIDE_ASSETS");
  std::error_code ec;
  // Where the link can't be read, ec is set and the program counts as unknown.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return findAssetsDir(env ? env : "", ec ? std::string() : exe.string());
}

}  // namespace engine
