#pragma once
#include <cstdint>
#include <string_view>

namespace engine {
class Log;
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

// The opponent rig the fight scene picks for a player fighter (0..14) and an "Enemy" value
// (0..14; both are clamped into range): 14 - enemy, or 15 - enemy when that is the player's
// own index. The result is 0..15.
int32_t opponentRigFor(int32_t player, int32_t enemy);

// Puts a stored int key right: a real where an int belongs is rounded and a value outside
// lo..hi moved to the nearest end, written back to the store with a warning in log naming the
// key, what was wrong and the value kept. An absent key stays absent. Returns the (corrected)
// value; 0 moved into lo..hi when absent.
int32_t repairSavedInt(engine::PrefStore& store, engine::Log& log, std::string_view key, int32_t lo, int32_t hi);

}  // namespace game
