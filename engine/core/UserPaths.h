#pragma once
#include <string>

namespace engine {

// Where the game keeps its files, following the XDG base directories.
// dataDir: saved progress ($XDG_DATA_HOME/ringside, else ~/.local/share/ringside).
// stateDir: the log ($XDG_STATE_HOME/ringside, else ~/.local/state/ringside).
// cacheDir: what can be made again, such as synthesized sounds ($XDG_CACHE_HOME/ringside, else
// ~/.cache/ringside).
// Without HOME each falls back to ./ringside-data, ./ringside-state or ./ringside-cache.
// Nothing is created.
std::string userDataDir();
std::string userStateDir();
std::string userCacheDir();

}  // namespace engine
