/*
 * Keeps the saved menu progress usable: fills in missing keys, stores a fighter together with its
 * ratings, works out the opponent and repairs bad values. leaveProgressForFight chains the first
 * two and clears the practice flag. The size of kRosterRatings sets which fighter indexes are
 * accepted.
 */
#include "game/menu/MenuProgress.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/prefs/PrefStore.h"
#include "game/menu/PrefKeys.h"
#include "game/menu/RosterRatings.h"

namespace game {

void writeFirstRunDefaults(engine::PrefStore& store) {
  PrefKeys::kLevel.writeIfAbsent(store, 0);
  PrefKeys::kPlayer.writeIfAbsent(store, 0);
  PrefKeys::kCoins.writeIfAbsent(store, 100);
}

bool storeFighterChoice(engine::PrefStore& store, int32_t fighter) {
  if (fighter < 0 || fighter >= static_cast<int32_t>(kRosterRatings.size())) return false;
  PrefKeys::kPlayer.write(store, fighter);
  const auto& row = kRosterRatings[static_cast<std::size_t>(fighter)];
  for (std::size_t k = 0; k < row.size(); ++k) PrefKeys::kSpecifacations[k].write(store, row[k]);
  return true;
}

void leaveProgressForFight(engine::PrefStore& store) {
  writeFirstRunDefaults(store);
  // Choosing the stored fighter again is what writes its ratings; an index without a row changes
  // nothing.
  storeFighterChoice(store, PrefKeys::kPlayer.read(store));
  PrefKeys::kPratice.write(store, 0);
}

int32_t opponentRigFor(int32_t player, int32_t enemy) {
  constexpr int32_t kLast = static_cast<int32_t>(kRosterRatings.size()) - 1;
  player = std::clamp(player, 0, kLast);
  enemy = std::clamp(enemy, 0, kLast);
  const int32_t rig = kLast - enemy;
  // With 15 fighters, enemy 4 gives rig 14 - 4 = 10; if the player is 10 too, the rig becomes 11.
  // Enemy 0 against player 14 gives 15, one past the roster.
  return rig == player ? kLast + 1 - enemy : rig;
}

int32_t repairSavedInt(engine::PrefStore& store, engine::Log& log, std::string_view key, int32_t lo, int32_t hi) {
  const auto type = store.typeOf(key);
  // An absent key is not created; the caller gets 0 moved into range.
  if (!type) return std::clamp<int32_t>(0, lo, hi);
  std::string what;
  int64_t v = store.getInt(key);
  if (*type == engine::PrefStore::Type::Real) {
    const float r = store.getReal(key);
    // Clamped as a double before the cast, because casting an out-of-range real to an integer is
    // undefined.
    v = std::isfinite(r) ? static_cast<int64_t>(std::clamp<double>(std::round(r), INT32_MIN, INT32_MAX)) : 0;
    what = "holds the real " + engine::formatReal(r) + " where a whole number belongs";
  }
  const int64_t fixed = std::clamp<int64_t>(v, lo, hi);
  if (fixed != v) {
    if (!what.empty()) what += " and ";
    what += "is " + engine::formatInt(v) + ", outside " + engine::formatInt(lo) + " to " + engine::formatInt(hi);
  }
  // A real that rounds into range has filled what as well, so it is still rewritten as an integer.
  if (what.empty()) return static_cast<int32_t>(fixed);
  store.setInt(key, static_cast<int32_t>(fixed));
  const std::string file = store.path().empty() ? std::string("the in-memory store") : store.path();
  log.warning("Saved progress in " + file + ": \"" + std::string(key) + "\" " + what + "; it now holds " +
              engine::formatInt(fixed));
  return static_cast<int32_t>(fixed);
}

}  // namespace game
