#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/content/WatchFight.h"

namespace engine {
class World;
}

namespace game {

class FighterContent;

// Watch mode through the whole fight scene: a world of its own, seeded from (seed, fight), with
// the saved progress in dataDir ("" keeps it in memory), runs "GamePlay" with the computer
// boxing for both corners — intro shots, waiting time, bell, round, knock-out, end screen —
// until the win or loss screen is up, at a fixed frame time and as fast as it goes. The fight
// scene itself updates the progress on a win; the report carries "Level" and "Coins" as saved
// afterwards. content must outlive the watch.
class SceneWatch {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  // A scene that has shown no result by then is stopped without a winner.
  static constexpr double kMaxGameSeconds = 900.0;

  SceneWatch(const FighterContent& content, uint64_t seed, int fight, const std::string& dataDir);
  ~SceneWatch();

  // Runs the scene to its results and reports; a second call reports again without running.
  const FightReport& run();
  engine::World& world() { return *world_; }

 private:
  std::unique_ptr<engine::World> world_;
  FightReport report_;
  bool ran_ = false;
};

}  // namespace game
