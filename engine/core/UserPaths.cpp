/*
 * Builds per-user directory paths from the environment: an absolute XDG variable first, then a
 * folder under HOME, then a relative name. It only forms the text and creates no directory.
 */
#include "engine/core/UserPaths.h"

#include <cstdlib>

namespace engine {
namespace {
std::string xdgDir(const char* var, const char* homeRelative, const char* fallback) {
  const char* v = std::getenv(var);
  // An empty or relative value is passed over, as the XDG convention requires absolute paths.
  if (v && *v == '/') return std::string(v) + "/ringside";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/" + homeRelative + "/ringside";
  return fallback;
}
}  // namespace

std::string userDataDir() { return xdgDir("XDG_DATA_HOME", ".local/share", "ringside-data"); }
std::string userStateDir() { return xdgDir("XDG_STATE_HOME", ".local/state", "ringside-state"); }
std::string userCacheDir() { return xdgDir("XDG_CACHE_HOME", ".cache", "ringside-cache"); }

}  // namespace engine
