#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/scenes/GameScenes.h"

namespace engine {
struct InputBindings;
class RecordingUrlOpener;
class World;
}  // namespace engine

namespace game {

class FighterContent;

// How a headless runner's world of the whole game is made.
struct GameWorldSettings {
  uint64_t worldSeed = 0;   // the world's generators
  std::string dataDir;      // "" = a fresh store in memory, nothing saved
  bool logToFile = false;   // the log file in the user's state folder, opened before the store
  std::string policyFile;   // the privacy page the screens offer; "" = none
  GameSceneSettings scenes; // its urls and policyAddress are filled in from urls and policyFile
};

// A world holding the game's three scenes as the window's game has them, with nothing loaded
// yet: the bindings, the store on dataDir, the UI's event system and the mixer. The privacy
// page opens through urls, which records it and must outlive the world, as content and
// bindings must.
std::unique_ptr<engine::World> makeGameWorld(const FighterContent& content, const engine::InputBindings& bindings,
                                             GameWorldSettings settings, engine::RecordingUrlOpener& urls);

}  // namespace game
