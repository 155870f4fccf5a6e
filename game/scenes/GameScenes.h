#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/match/ControlSetUp.h"
#include "game/scenes/GamePlayScene.h"

namespace engine {
struct InputBindings;
class UrlOpener;
class World;
}  // namespace engine

namespace game {

class FighterContent;
class SettingsStore;

// How the whole game's scenes are set up by the program.
struct GameSceneSettings {
  // The player's settings and the bindings file's table, owned by the program and outliving
  // the world: the menu gets its settings screens and every fight plays with the settings as
  // they are when it loads. Null: no settings screens, and fights as the defaults have them.
  SettingsStore* settings = nullptr;
  const engine::InputBindings* defaultBindings = nullptr;
  // The touch control scheme whatever the settings say.
  bool forceTouch = false;
  // The computer boxes for the player in every fight (autoplay); the screens stay the player's.
  bool computerBoxesForPlayer = false;
  // Seeds the hall's crowd in the menu and the fight.
  uint64_t arenaSeed = 1;
  // The fight's results offer to watch it again (GamePlaySettings::offerWatchAgain).
  bool offerWatchAgain = false;
  // Opens the privacy page from the consent screen and the menu; owned by the program and
  // outliving the world. Null: the address is logged and shown instead.
  engine::UrlOpener* urls = nullptr;
  std::string policyAddress;
  // Gets every build of the fight scene before any of it starts (see GamePlayScene::add).
  GamePlayScene::Built onFight;
};

// Registers the game's three scenes on world: 0 the consent screen "consent", 1 the main menu
// "mainMenue", 2 the fight "GamePlay". The consent screen also makes the crash-log hookup
// (UseOfCrashListner), which survives every later load; coming back to the consent screen
// makes no second one. content must outlive world.
void addGameScenes(engine::World& world, const FighterContent& content, const GameSceneSettings& settings);

// The build index that a scene's name or its index in decimal ("0", "mainMenue") names;
// nullopt for anything else.
std::optional<int> gameSceneIndex(std::string_view nameOrIndex);

}  // namespace game
