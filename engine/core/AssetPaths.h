#pragma once
#include <string>

namespace engine {

// The folder holding the game's data files (animation, input bindings, fonts), found at run
// time: $RINGSIDE_ASSETS when set and not empty, else the nearest assets/ holding anim/ in the
// running program's folder or one above it (build/<preset>/app/ringside finds <repo>/assets,
// wherever it is started from), else ./assets. The path is
// returned even when the folder does not exist, so that the loader can name it in its error.
std::string assetsDir();

}  // namespace engine
