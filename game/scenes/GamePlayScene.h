#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "game/arena/ArenaBuilder.h"
#include "game/content/FighterRig.h"
#include "game/match/PlaySettings.h"

namespace engine {
class GameObject;
class ParticleRenderer;
class World;
}  // namespace engine

namespace game {

class CameraRig;
class FKManage;
class FighterContent;
class GameuiManager;

// How a fight scene is played.
struct GamePlaySettings {
  // What changes the fight: the control scheme (keyboard and pad by default; Mobile shows the
  // joystick and the four buttons instead), block as hold or toggle, the knock-out's slow
  // motion.
  PlaySettings play;
  // Only seen: the camera's shake on a landed blow, the struck figure's flash, and the
  // in-fight screen's text a quarter larger.
  bool cameraShake = true;
  bool hitFlashes = true;
  bool largeHudText = false;
  // The computer boxes for the player too (watch mode): the player rigs get an
  // AIControlInput and the director an AutoPlayer.
  bool watch = false;
  // The computer boxes for the player in a fight a player set up (autoplay): the player rigs
  // get an AIControlInput and the director an AutoPlayer, but the screens stay the player's.
  bool computerBoxesForPlayer = false;
  // Seeds the crowd's looks and motion.
  uint64_t arenaSeed = 1;
  // The results offer to watch the fight again (a "Watch again" button): only for a run that
  // keeps its last fight.
  bool offerWatchAgain = false;
};

// The objects of one fight scene, valid while that scene lasts.
struct GamePlayScene {
  static constexpr int kBuildIndex = 2;
  static constexpr const char* kName = "GamePlay";
  // Scene values of the fight.
  static constexpr int kMinutesPerRound = 3;
  static constexpr float kBaseHealth = 150.0f;   // both fighters, before the level raises it
  static constexpr float kBaseStamina = 150.0f;
  static constexpr float kStartDistance = 2.4f;  // metres between the fighters at the start

  std::vector<FighterRig> playerRigs;  // 15, in roster order
  std::vector<FighterRig> enemyRigs;   // 16: one for every index the setup can produce
  engine::GameObject* director = nullptr;  // tagged "GameSettings", hidden until the setup
  FKManage* fkManage = nullptr;
  GameuiManager* setup = nullptr;
  CameraRig* cameraRig = nullptr;
  engine::GameObject* gameCamera = nullptr;
  engine::GameObject* hud = nullptr;
  engine::ParticleRenderer* sparks = nullptr;  // where blows' sparks fly (HitFeedback)
  Arena arena;
  // The settings that change play this fight was built with (a recording keeps them).
  PlaySettings play;

  // Builds the fight scene into world (call it from a scene builder). content must outlive
  // the scene. The fight starts when the first frame runs the setup, which reads the saved
  // progress. In a world that evaluates no poses (nothing draws it) the hall is bare objects
  // (no meshes, lights or crowd) and the fighters have no figures; the fight is the same.
  static GamePlayScene build(engine::World& world, const FighterContent& content, const GamePlaySettings& settings);
  // The roster look (and so the name) of opponent rig 0..15: its own index, and look 0 for
  // rig 15 (met only by fighter 14 on a fresh start). Any other index gives 0.
  static int opponentLook(int rig);
  // Registers the scene as "GamePlay" under kBuildIndex. content must outlive world. onBuilt,
  // when given, gets every build's objects before any of them starts (where a runner or a
  // test reaches into the scene; the struct it is handed lasts while the scene does).
  using Built = std::function<void(GamePlayScene&)>;
  static void add(engine::World& world, const FighterContent& content, const GamePlaySettings& settings,
                  Built onBuilt = {});
  // As above, the settings asked for at each build (so a fight plays with the settings the
  // player has at the time it loads).
  using SettingsNow = std::function<GamePlaySettings()>;
  static void addLive(engine::World& world, const FighterContent& content, SettingsNow settings, Built onBuilt = {});
};

}  // namespace game
