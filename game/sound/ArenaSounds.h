#pragma once
#include <string_view>

namespace game {

class SoundBank;

// The hall's sounds, synthesized into a bank (mono, the bank's rate, deterministic):
//   "click"      a menu button's click, 30 ms
//   "crowdLoop"  the crowd's murmur with swells, 8 s, loops without a seam
//   "music1".."music3"  three instrumental tracks of 64 to 66 s, each looping without a seam
//                (the last bar's tails ring on into the first)
//   "bell"       the round bell (makeRoundBell)
// Each is made the first time the bank is asked for it: a track takes about a third of a second
// in an optimised build (some 3 million samples, 12 MB), so a scene asks for the one it plays
// (on a loading screen) and lets the others be.
namespace arena_sounds {
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kCrowdLoop = "crowdLoop";
inline constexpr std::string_view kMusic[3] = {"music1", "music2", "music3"};
inline constexpr std::string_view kBell = "bell";
}  // namespace arena_sounds

// Adds every sound above to bank, lazily (SoundBank::addLazy). Throws std::invalid_argument (from the bank) when one of the
// names is already taken.
void addArenaSounds(SoundBank& bank);

}  // namespace game
