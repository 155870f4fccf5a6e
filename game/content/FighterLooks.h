#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include <glm/vec3.hpp>

namespace game {

enum class HairStyle { Bald, Buzz, Short, Curly, Long, Ponytail, Mohawk };

// How one fighter of the roster looks. Colours are sRGB in [0, 1]. height is the standing
// height in metres (the animation skeleton is 1.8 m; a rig scales by height / 1.8), build a
// width factor for the torso and limbs (1 = the skeleton's own proportions).
struct FighterLook {
  std::string_view name;
  glm::vec3 skin;
  glm::vec3 hair;
  glm::vec3 trunks;
  glm::vec3 gloves;
  float height;
  float build;
  HairStyle hairStyle;
};

inline constexpr std::size_t kFighterCount = 15;

// The fifteen fighters in roster order: index i is the menu's fighter i, its ratings row and
// its rig in the fight scene.
const std::array<FighterLook, kFighterCount>& fighterLooks();
// Look i; throws std::out_of_range naming the index when it is not 0..14.
const FighterLook& fighterLook(int index);

}  // namespace game
