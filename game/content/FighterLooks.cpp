/*
 * Holds the roster as a constant table and hands out references to it, which stay valid for the
 * whole run. Row order matters, since other code picks a fighter by index. A row too many fails to
 * compile, but a row too few leaves the last look zeroed, with height 0 and so a rig scaled to
 * nothing; change kFighterCount together with the rows.
 */
#include "game/content/FighterLooks.h"

#include <stdexcept>
#include <string>

namespace game {
namespace {

// Takes channels of 0 to 255 and gives sRGB in 0 to 1, not yet linear: (40, 90, 200) becomes about
// (0.16, 0.35, 0.78).
constexpr glm::vec3 rgb(int r, int g, int b) { return glm::vec3(r / 255.0f, g / 255.0f, b / 255.0f); }

// Ordered as the roster's ratings rise: the early fighters are lighter and smaller, the last
// ones the heaviest. No two share a trunks and gloves pair, so any two can meet in the ring.
const std::array<FighterLook, kFighterCount> kLooks{{
    {"Finn Harlow", rgb(241, 204, 177), rgb(196, 120, 56), rgb(40, 90, 200), rgb(220, 30, 30), 1.72f, 0.92f, HairStyle::Short},
    {"Bruno Kessler", rgb(226, 183, 150), rgb(60, 40, 28), rgb(20, 20, 20), rgb(230, 200, 40), 1.80f, 1.15f, HairStyle::Buzz},
    {"Lola Quintero", rgb(205, 150, 110), rgb(30, 22, 18), rgb(200, 30, 120), rgb(245, 245, 245), 1.68f, 0.90f, HairStyle::Ponytail},
    {"Dayo Okafor", rgb(120, 78, 52), rgb(20, 16, 14), rgb(0, 140, 80), rgb(250, 200, 0), 1.85f, 1.05f, HairStyle::Curly},
    {"Mika Laine", rgb(248, 221, 200), rgb(235, 220, 170), rgb(120, 180, 230), rgb(30, 60, 160), 1.76f, 0.95f, HairStyle::Long},
    {"Ivan Petrak", rgb(232, 196, 170), rgb(150, 110, 70), rgb(180, 20, 30), rgb(20, 20, 20), 1.90f, 1.20f, HairStyle::Bald},
    {"Hana Mori", rgb(238, 200, 168), rgb(15, 12, 12), rgb(245, 245, 245), rgb(200, 20, 40), 1.70f, 0.92f, HairStyle::Short},
    {"Cole Brennan", rgb(236, 190, 160), rgb(170, 60, 20), rgb(20, 100, 60), rgb(240, 120, 20), 1.83f, 1.08f, HairStyle::Mohawk},
    {"Rafael Duarte", rgb(190, 140, 100), rgb(35, 25, 20), rgb(250, 210, 30), rgb(20, 60, 170), 1.78f, 1.02f, HairStyle::Curly},
    {"Nia Adebayo", rgb(110, 70, 48), rgb(25, 18, 15), rgb(130, 40, 160), rgb(250, 180, 200), 1.74f, 0.96f, HairStyle::Ponytail},
    {"Viktor Strand", rgb(244, 214, 190), rgb(220, 200, 150), rgb(30, 40, 90), rgb(180, 180, 190), 1.93f, 1.18f, HairStyle::Buzz},
    {"Jin Seo", rgb(232, 194, 160), rgb(18, 16, 20), rgb(220, 60, 40), rgb(40, 40, 40), 1.77f, 1.00f, HairStyle::Short},
    {"Santi Ferrer", rgb(200, 150, 115), rgb(50, 30, 20), rgb(0, 120, 160), rgb(230, 30, 30), 1.81f, 1.10f, HairStyle::Long},
    {"Amara Kone", rgb(95, 60, 40), rgb(20, 15, 12), rgb(240, 170, 0), rgb(0, 150, 90), 1.79f, 1.00f, HairStyle::Bald},
    {"Magnus Thorne", rgb(240, 208, 182), rgb(120, 70, 30), rgb(10, 10, 10), rgb(200, 160, 40), 1.96f, 1.25f, HairStyle::Mohawk},
}};

}  // namespace

const std::array<FighterLook, kFighterCount>& fighterLooks() { return kLooks; }

const FighterLook& fighterLook(int index) {
  // Tested as an int, so a negative index is caught here instead of wrapping to a huge one in the
  // cast below. The message spells out 14 itself, so it must be changed by hand if the roster
  // grows.
  if (index < 0 || index >= static_cast<int>(kFighterCount))
    throw std::out_of_range("fighterLook: fighter " + std::to_string(index) + " is not one of 0 to 14");
  return kLooks[static_cast<std::size_t>(index)];
}

}  // namespace game
