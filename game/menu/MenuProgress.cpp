#include "game/menu/MenuProgress.h"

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
  storeFighterChoice(store, PrefKeys::kPlayer.read(store));
  PrefKeys::kPratice.write(store, 0);
}

}  // namespace game
