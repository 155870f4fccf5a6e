#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"
#include "game/match/PlaySettings.h"
#include "game/watch/FightStart.h"

namespace engine {
class PrefStore;
}

namespace game {

// How the world a replay plays in was made, and what it starts from.
enum class ReplayMode {
  Game,      // the whole game from firstScene, as a player plays it
  Watch,     // the fight scene alone, the computer boxing both corners
  Autoplay,  // the whole game, the computer boxing for the player (the walk's own world)
};

// The head of a replay: everything besides the frames' input that decides what the recorded
// run did. Two runs with equal heads and equal frames play the same, frame for frame.
struct ReplayHeader {
  // Bump whenever a change to the game makes the same inputs and time steps play out
  // differently (tests/game/content/ReplayTest.cpp's hashes change with it): replays recorded
  // before then are refused with a clear error rather than played into a false mismatch.
  static constexpr int kSimulationVersion = 1;

  // A saved progress value the run starts from (the store holds ints and reals).
  struct Saved {
    std::string key;
    bool isReal = false;
    int32_t intValue = 0;
    float realValue = 0.0f;
    bool operator==(const Saved&) const = default;
  };

  int simulation = kSimulationVersion;
  std::string build;  // the program that recorded it ("ringside 0.1 (...)"); for information only
  ReplayMode mode = ReplayMode::Game;
  uint64_t seed = 0;  // the program's seed
  int fight = 1;      // watch: the fight seeding the world (fightSeed(seed, fight)), 1 or more
  int fights = 1;     // watch in the window: fights boxed one after another, 1 or more
  int firstScene = 0;  // build index the run starts at
  PlaySettings play;
  bool watchAgain = false;  // the fight's results had the "Watch again" button
  engine::InputBindings bindings;
  std::vector<Saved> progress;  // every saved value at the start, in key order
  // Set: the run is one fight, from the moment its scene loaded in the world recorded (scene is
  // then the fight's); the world is made as mode says, the fight scene loaded at once, and as
  // it loads this is put into the world, with progress. Unset: the run starts with the world.
  std::optional<FightStart> start;

  // Every value in store, in key order.
  static std::vector<Saved> progressOf(const engine::PrefStore& store);
  // Empties store and writes progress into it.
  void restoreProgress(engine::PrefStore& store) const;

  bool operator==(const ReplayHeader&) const = default;
};

}  // namespace game
