#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/content/Bout.h"

namespace engine {
class World;
}

namespace game {

class FighterContent;

// What became of one fighter.
struct FighterReport {
  std::string name;
  int look = 0;
  float health = 0.0f;  // left at the end (0 or below for the fighter knocked out)
  int thrown = 0;       // blows that reached their moment of impact
  int landed = 0;       // of those, blows that took health
  int blocked = 0;      // of those, blows the opponent's guard took
};

struct FightReport {
  uint64_t seed = 0;       // the watch seed
  int fight = 1;           // 1-based
  int winner = -1;         // 0 red, 1 blue, -1 when nobody was knocked out in time
  double seconds = 0.0;    // game seconds from the bell to the knock-out (or to the time limit)
  double slowMotionSeconds = 0.0;  // game seconds the knock-out slow motion lasted
  bool winnerCelebrated = false;
  std::array<FighterReport, 2> fighters;
  // The saved progress after the fight, when the fight ran in the full fight scene.
  std::optional<int> level;
  std::optional<int> coins;

  // One line of JSON: {"seed":..,"fight":..,"winner":name or null,"seconds":..,"fighters":[
  // {"name":..,"health":..,"thrown":..,"landed":..,"blocked":..}, ...]}, then "level" and
  // "coins" when known.
  std::string json() const;
};

// Runs fights headless at a fixed frame time until a knock-out: the bout is built in a world
// of its own, seeded from (seed, fight), and stepped as fast as it goes. After the knock-out it
// runs on through the slow motion until the winner celebrates. content must outlive the fight.
class WatchFight {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  // A fight that has not ended by then is stopped without a winner.
  static constexpr double kMaxGameSeconds = 900.0;

  // A computer-vs-computer bout of two distinct looks drawn from the fight's generator.
  WatchFight(const FighterContent& content, uint64_t seed, int fight);
  // A bout as given (tests put a still or keyboard fighter in a corner).
  WatchFight(const FighterContent& content, uint64_t seed, int fight, const BoutOptions& options);
  ~WatchFight();

  // Runs the fight to its end and reports it; a second call reports again without running.
  const FightReport& run();

  engine::World& world() { return *world_; }
  Bout& bout() { return bout_; }
  // The world seed of fight number fight under the watch seed.
  static uint64_t fightSeed(uint64_t seed, int fight);

 private:
  void collect();

  std::unique_ptr<engine::World> world_;
  Bout bout_;
  FightReport report_;
  bool ran_ = false;
};

}  // namespace game
