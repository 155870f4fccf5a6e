#include "engine/core/AssetPaths.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string assetsDir() {
  if (const char* env = std::getenv("RINGSIDE_ASSETS"); env && *env) return env;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / ".." / ".." / "assets";
    if (fs::is_directory(beside, ec)) return fs::weakly_canonical(beside, ec).string();
  }
  return "assets";
}

}  // namespace engine
