#pragma once
#include <array>
#include <cstdint>

#include "game/menu/PrefKey.h"

// Everything the game remembers between scenes and between runs: the eleven keys of the
// preference store, spelled exactly as stored (irregular spellings included), each with its
// type. Scenes pass information to each other only through these.
namespace game::PrefKeys {

// 1: the player has given consent and the consent panel is skipped; anything else: it stays up.
inline constexpr PrefKey<int32_t> kPrivacy{"privacy"};
// Set to 0 at every start of the consent screen; nothing reads it.
inline constexpr PrefKey<int32_t> kNext{"next"};
// Fights won. Above 1 it raises both fighters' starting health and stamina.
inline constexpr PrefKey<int32_t> kLevel{"Level"};
// The chosen fighter, 0 to 14.
inline constexpr PrefKey<int32_t> kPlayer{"Player"};
// The coin balance; it only grows.
inline constexpr PrefKey<int32_t> kCoins{"Coins"};
// 1: the next fight is a practice fight.
inline constexpr PrefKey<int32_t> kPratice{"Pratice"};
// Opponent progression; absent until the first win, and read as 0 until then.
inline constexpr PrefKey<int32_t> kEnemy{"Enemy"};
// The chosen fighter's four ratings.
inline constexpr PrefKey<float> kSpecifacations1{"Specifacations1"};
inline constexpr PrefKey<float> kSpecifacations2{"Specifacations2"};
inline constexpr PrefKey<float> kSpecifacations3{"Specifacations3"};
inline constexpr PrefKey<float> kSpecifacations4{"Specifacations4"};
// The ratings by index k = 0..3, the key "Specifacations" followed by the digit k + 1.
inline constexpr std::array<PrefKey<float>, 4> kSpecifacations{kSpecifacations1, kSpecifacations2, kSpecifacations3,
                                                               kSpecifacations4};

}  // namespace game::PrefKeys
