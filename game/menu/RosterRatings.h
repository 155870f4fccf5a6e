#pragma once
#include <array>

namespace game {

// The four ratings of each fighter of the roster, in slider order, index = fighter index. They
// are shown in the menu and again in the fight scene; no fight rule reads them.
inline constexpr std::array<std::array<float, 4>, 15> kRosterRatings{{
    {20, 40, 35, 20},
    {50, 30, 25, 50},
    {30, 70, 40, 30},
    {60, 50, 60, 50},
    {40, 65, 30, 40},
    {70, 40, 74, 60},
    {60, 50, 74, 70},
    {70, 80, 50, 80},
    {90, 60, 30, 80},
    {70, 60, 60, 80},
    {80, 80, 50, 40},
    {65, 70, 90, 75},
    {90, 60, 50, 80},
    {70, 90, 75, 95},
    {85, 90, 100, 90},
}};

}  // namespace game
