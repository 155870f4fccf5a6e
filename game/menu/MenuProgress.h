#pragma once
#include <cstdint>

namespace engine {
class PrefStore;
}

namespace game {

// What the main menu writes to the saved progress, in the order it writes it.
//
// writeFirstRunDefaults: "Level" 0, "Player" 0 and "Coins" 100, each only when absent (stored
// values are never overwritten).
void writeFirstRunDefaults(engine::PrefStore& store);
// storeFighterChoice: "Player" = fighter, then its four ratings under "Specifacations1".."4".
// A fighter outside 0..14 stores nothing and returns false.
bool storeFighterChoice(engine::PrefStore& store, int32_t fighter);
// leaveProgressForFight: what the menu leaves when the player starts a fight — the first-run
// defaults, the stored fighter again with its ratings, and no practice.
void leaveProgressForFight(engine::PrefStore& store);

}  // namespace game
