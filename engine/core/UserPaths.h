#pragma once
#include <string>

namespace engine {

// Where the game keeps its files, following the XDG base directories.
// dataDir: saved progress ($XDG_DATA_HOME/ringside, else ~/.local/share/ringside).
// stateDir: the log ($XDG_STATE_HOME/ringside, else ~/.local/state/ringside).
// Without HOME either falls back to ./ringside-data or ./ringside-state. Nothing is created.
std::string userDataDir();
std::string userStateDir();

}  // namespace engine
