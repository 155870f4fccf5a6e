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
    // The nearest folder up the program's path that holds assets/anim: beside an installed
    // program, or the source tree above a build folder (build/<preset>/app/ringside).
    fs::path dir = exe.parent_path();
    for (int up = 0; up < 6 && !dir.empty(); ++up) {
      const fs::path candidate = dir / "assets";
      if (fs::is_directory(candidate / "anim", ec)) return candidate.string();
      if (dir == dir.root_path()) break;
      dir = dir.parent_path();
    }
  }
  return "assets";
}

}  // namespace engine
