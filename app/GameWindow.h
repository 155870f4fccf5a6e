#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

class Options;

namespace game {
class Game;
}  // namespace game

// The game in a window: the whole game from the chosen first scene (consent screen by
// default), or with options.watch the fight scene alone with the computer boxing both
// corners, or with options.autoplay the walk through the game by injected input. Progress is
// kept in options.dataDir, else the user's data folder; watch and autoplay without --data-dir
// play on a fresh progress in memory and save nothing. The privacy page opens in the browser.
// Returns the exit status: 0; 1 when there is no display (the message suggests --headless),
// the OpenGL context is too old, a font is missing, the screenshot cannot be written or the
// autoplay is stuck (err says which).
// seed is the game's seed (options.seed, else one from the clock).
int runGameInWindow(const Options& options, game::Game& game, uint64_t seed, std::ostream& out, std::ostream& err);
// The same with the game made by makeGame on another thread while the window and its GL
// context open on this one (without threads, before the window). A throw from makeGame
// prints "ringside: cannot start: <what>" and returns 1.
int runGameInWindow(const Options& options, const std::function<std::unique_ptr<game::Game>()>& makeGame, uint64_t seed,
                    std::ostream& out, std::ostream& err);
