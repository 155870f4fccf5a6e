#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace game {

// What became of one fighter.
struct FighterReport {
  std::string name;
  int look = 0;
  float health = 0.0f;  // left at the end (0 or below for the fighter knocked out)
  int thrown = 0;       // blows that reached their moment of impact
  int landed = 0;       // of those, blows that took health
  int blocked = 0;      // of those, blows the opponent's guard took
  std::map<std::string, int> attacks;  // blows thrown, by attack ("Jab", "FrontKick"...)
};

// One watched fight, as a runner saw it.
struct FightReport {
  uint64_t seed = 0;       // the watch seed
  int fight = 1;           // 1-based
  int winner = -1;         // 0 the player's corner, 1 the opponent's, -1 when nobody won in time
  double seconds = 0.0;    // game seconds from the start to the knock-out (or to the time limit)
  double slowMotionSeconds = 0.0;  // game seconds the knock-out slow motion lasted
  bool winnerCelebrated = false;
  std::array<FighterReport, 2> fighters;
  // The saved progress after the fight.
  std::optional<int> level;
  std::optional<int> coins;

  // One line of JSON: {"seed":..,"fight":..,"winner":name or null,"seconds":..,"fighters":[
  // {"name":..,"health":..,"thrown":..,"landed":..,"blocked":..,"attacks":{"Jab":..,..}}, ...]},
  // then "level" and "coins" when known.
  std::string json() const;
};

// The world seed of fight number fight (1-based) under the watch seed: every fight of a watch
// run gets a world of its own, and the same pair always gives the same fight.
uint64_t fightSeed(uint64_t seed, int fight);

}  // namespace game
