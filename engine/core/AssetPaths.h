#pragma once
#include <string>

namespace engine {

// The folder holding the game's data files (animation, input bindings, fonts), found at run
// time: $RINGSIDE_ASSETS when set and not empty, else ../../assets next to the running
// program (build/<preset>/app/ringside finds <repo>/assets), else ./assets. The path is
// returned even when the folder does not exist, so that the loader can name it in its error.
std::string assetsDir();

}  // namespace engine
