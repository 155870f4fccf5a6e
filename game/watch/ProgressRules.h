#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class PrefStore;
}

namespace game {

// The rules stored progress keeps, checked against the store after each frame:
//  - "Coins" and "Level" appear only with their first-run values (100 and 0) and never vanish;
//  - they never fall, and rise only together, once per fight, on a win outside practice: the
//    coins by kWinCoins, the level by exactly 1.
// A store read back after the game starts again must hold what was last seen. Before the first
// check (or adopt) both keys count as absent.
class ProgressRules {
 public:
  static constexpr int32_t kFirstCoins = 100;
  static constexpr int32_t kFirstLevel = 0;
  static constexpr int32_t kWinCoins = 1000;

  // What the frame just run showed.
  struct Frame {
    int fightBuild = -1;      // which build of the fight scene is up (any number that changes
                              // with each build); -1 outside the fight
    bool winShown = false;    // the fight's win panel is shown
    bool practice = false;    // the fight up is a practice fight
  };

  // Takes the store's values as they are, judging nothing: progress from before the run.
  void adopt(const engine::PrefStore& store);
  // Checks store after a frame; "" when it keeps the rules, else what broke, with the values.
  // The values seen become the ones the next check compares with.
  std::string check(const engine::PrefStore& store, const Frame& frame);
  // Checks a store just opened again on the same folder against the last values seen; "" or
  // what was lost.
  std::string checkReloaded(const engine::PrefStore& store) const;

  std::optional<int32_t> coins() const { return coins_; }
  std::optional<int32_t> level() const { return level_; }
  int wins() const { return wins_; }

 private:
  std::optional<int32_t> coins_;
  std::optional<int32_t> level_;
  int paidBuild_ = -2;  // the fight build that paid a win last
  int wins_ = 0;
};

}  // namespace game
