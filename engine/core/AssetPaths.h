#pragma once
#include <string>
#include <string_view>

namespace engine {

// The folder holding the game's data files (animation, input bindings, the privacy page) for
// the running program: findAssetsDir($RINGSIDE_ASSETS, /proc/self/exe).
std::string assetsDir();

// The data folder for a program at `program` (an absolute path; "" when unknown), first match
// wins:
//   1. `override` when not empty. It must name a folder holding anim/; anything else throws
//      std::runtime_error naming RINGSIDE_ASSETS and the value, so that a mistyped override is
//      never silently passed over.
//   2. ../share/ringside beside the program's folder when it holds anim/ (an installed program:
//      <prefix>/bin/ringside reads <prefix>/share/ringside).
//   3. The nearest assets/ holding anim/ in the program's folder or up to five above it. The
//      build folder links its assets/ to the source tree's, so a program or test built anywhere,
//      inside the source tree or not, finds the data it was built from.
//   4. "assets" (relative to the working folder), returned even when it does not exist, so that
//      the loader names it in its error.
std::string findAssetsDir(std::string_view override, const std::string& program);

}  // namespace engine
