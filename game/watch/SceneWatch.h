#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/watch/FightReport.h"

namespace engine {
class World;
}

namespace game {

class FighterContent;
class FKManage;
class GameuiManager;
struct GamePlayScene;

// Who boxes in the player's corner of a watched fight.
enum class PlayerCorner {
  Computer,  // the computer, as in watch mode
  Keyboard,  // the keyboard step, reading the world's input: nobody presses unless a device or a
             // ScriptedBoxer does, so the fighter only turns to face its opponent
};

struct SceneWatchOptions {
  PlayerCorner player = PlayerCorner::Computer;
  // Runs once the scene is built, before any of it starts: set scene values or add objects here.
  std::function<void(GamePlayScene&)> configure;
  // The log file in the user's state folder, opened before the saved progress is read (the
  // program's watch mode; tests leave it off).
  bool logToFile = false;
};

// Watch mode through the whole fight scene: a world of its own, seeded from (seed, fight), with
// the saved progress in dataDir ("" keeps it in memory), runs "GamePlay" with the computer
// boxing for both corners (or as options say) — intro shots, waiting time, bell, round,
// knock-out, slow motion, the winner's celebration, end screen — until the win or loss screen
// is up, at a fixed frame time and as fast as it goes. The fight scene itself updates the
// progress on a win; the report carries "Level" and "Coins" as saved afterwards. Nothing draws:
// poses are not evaluated, the mixer mixes no samples, the camera stands still (its rig and
// clearance are disabled once started, the director does not ease its staging) and the HUD's
// text is not fitted to a window (HudFit is disabled once started). With the computer in both
// corners no key moves the UI focus: navigation is off and PanelFocus is disabled once started. content must
// outlive the watch.
class SceneWatch {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  // A scene that has shown no result by then is stopped without a winner.
  static constexpr double kMaxGameSeconds = 900.0;

  SceneWatch(const FighterContent& content, uint64_t seed, int fight, const std::string& dataDir,
             const SceneWatchOptions& options = {});
  ~SceneWatch();

  // Runs the scene to its results and reports; a second call reports again without running.
  // A quit requested during a frame (world().quitRequested()) stops it after that frame, with
  // no winner.
  const FightReport& run();
  // One frame of run(): false once the watch has ended (the report is then complete) and for
  // every call after that, which runs nothing.
  bool step();
  engine::World& world() { return *world_; }
  // The fight scene's objects; built by the first frame of run() (nullptr before).
  GamePlayScene* scene() { return scene_; }

 private:
  std::unique_ptr<engine::World> world_;
  GamePlayScene* scene_ = nullptr;
  FightReport report_;
  bool ran_ = false;
  PlayerCorner player_;
  bool cameraStilled_ = false;
  bool hudStilled_ = false;
  bool focusStilled_ = false;
  FKManage* fk_ = nullptr;
  GameuiManager* ui_ = nullptr;
  double knockOutAt_ = -1.0, slowFrom_ = -1.0, slowTo_ = -1.0;

  void stillPresentation();
  bool finish();  // fills in the report; false, as step() returns then
};

}  // namespace game
