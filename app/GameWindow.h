#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

class Options;

// The game in a window: the fight scene with the player's chosen fighter under the keyboard or
// (options.touch) the touch scheme, or with options.watch the computer boxing both corners.
// Progress is kept in options.dataDir, else the user's data folder; watch mode without
// --data-dir plays on a fresh progress in memory and saves nothing. Returns the exit status:
// 0; 1 when there is no display (the message suggests --headless), the OpenGL context is too
// old, a font or the game's data is missing or malformed, or the screenshot cannot be written
// (err says which).
int runGameInWindow(const Options& options, const std::string& assetsDir, uint64_t seed, std::ostream& err);
