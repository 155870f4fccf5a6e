/*
 * Judges stored progress by comparing two integers with the values kept from the previous look.
 * adopt sets that baseline and check moves it on, sorting each key's change with step before
 * asking whether the frame could have paid a win. checkReloaded compares without moving the
 * baseline, so it has to run before the next check, which would take over whatever the reopened
 * store holds.
 */
#include "game/watch/ProgressRules.h"

#include "engine/prefs/PrefStore.h"
#include "game/menu/PrefKeys.h"

namespace game {

namespace {

std::optional<int32_t> stored(const engine::PrefStore& store, const PrefKey<int32_t>& key) {
  if (!store.hasKey(key.name())) return std::nullopt;
  return key.read(store);
}

std::string shown(std::optional<int32_t> v) { return v ? std::to_string(*v) : std::string("absent"); }

// What is wrong with one key's step from was to now: "" when it stayed, or appeared with its
// first value; "rise" when it rose by exactly step (the caller judges the win); else the fault.
std::string step(const char* name, std::optional<int32_t> was, std::optional<int32_t> now, int32_t first,
                 int32_t by) {
  if (was == now) return "";
  if (!was) return *now == first ? "" : std::string(name) + " appeared as " + shown(now) + ", not " + std::to_string(first);
  if (!now) return std::string(name) + " vanished (was " + shown(was) + ")";
  if (*now < *was) return std::string(name) + " fell from " + shown(was) + " to " + shown(now);
  // The difference is taken in 64 bits, since two int32_t values can lie further apart than
  // int32_t holds. Coins going from 100 to 1100 gives 1000 and counts as a rise; 1050 gives 950
  // and is reported.
  if (int64_t{*now} - *was != by)
    return std::string(name) + " rose from " + shown(was) + " to " + shown(now) + ", not by " + std::to_string(by);
  return "rise";
}

}  // namespace

void ProgressRules::adopt(const engine::PrefStore& store) {
  coins_ = stored(store, PrefKeys::kCoins);
  level_ = stored(store, PrefKeys::kLevel);
}

std::string ProgressRules::check(const engine::PrefStore& store, const Frame& frame) {
  const std::optional<int32_t> coins = stored(store, PrefKeys::kCoins);
  const std::optional<int32_t> level = stored(store, PrefKeys::kLevel);
  const std::string c = step("Coins", coins_, coins, kFirstCoins, kWinCoins);
  const std::string l = step("Level", level_, level, kFirstLevel, 1);
  const std::optional<int32_t> wasCoins = coins_, wasLevel = level_;
  // The baseline moves before any verdict is returned, so a change reported once is not reported
  // again by the next check.
  coins_ = coins;
  level_ = level;
  if (c != "" && c != "rise") return c;
  if (l != "" && l != "rise") return l;
  if (c.empty() && l.empty()) return "";
  const std::string what = "Coins " + shown(wasCoins) + " -> " + shown(coins) + ", Level " + shown(wasLevel) +
                           " -> " + shown(level);
  // At least one key rose here, so unequal results mean the other stayed or has just appeared.
  if (c != l) return "only one of coins and level rose (" + what + ")";
  if (frame.fightBuild < 0) return "progress rose outside a fight (" + what + ")";
  if (!frame.winShown) return "progress rose with no win shown (" + what + ")";
  if (frame.practice) return "progress rose in a practice fight (" + what + ")";
  // Negative builds have returned above, so the initial -2 matches none and the first win passes.
  if (frame.fightBuild == paidBuild_) return "one fight paid a second win (" + what + ")";
  paidBuild_ = frame.fightBuild;
  ++wins_;
  return "";
}

std::string ProgressRules::checkReloaded(const engine::PrefStore& store) const {
  const std::optional<int32_t> coins = stored(store, PrefKeys::kCoins);
  const std::optional<int32_t> level = stored(store, PrefKeys::kLevel);
  if (coins == coins_ && level == level_) return "";
  return "the store read back holds Coins " + shown(coins) + ", Level " + shown(level) + " where Coins " +
         shown(coins_) + ", Level " + shown(level_) + " were saved";
}

}  // namespace game
