/*
 * Turns a roster look into the renderer's figure look, converting each colour from sRGB to linear
 * and leaving shortsTrim for the caller to set.
 */
#include "game/content/FighterFigure.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// The sRGB decoding curve: straight near black, a power above that; 0.5 becomes about 0.214.
float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
glm::vec3 linear(const glm::vec3& c) { return {linear(c.x), linear(c.y), linear(c.z)}; }

engine::HumanoidLook::Hair hairOf(HairStyle s) {
  using H = engine::HumanoidLook::Hair;
  switch (s) {
    case HairStyle::Bald: return H::Bald;
    case HairStyle::Buzz: return H::Buzz;
    case HairStyle::Short: return H::Short;
    case HairStyle::Curly: return H::Curly;
    case HairStyle::Long: return H::Long;
    case HairStyle::Ponytail: return H::Ponytail;
    case HairStyle::Mohawk: return H::Mohawk;
  }
  return H::Short;
}

}  // namespace

engine::HumanoidLook figureLook(const FighterLook& look) {
  engine::HumanoidLook f;
  f.skin = linear(look.skin);
  f.hairColour = linear(look.hair);
  f.hair = hairOf(look.hairStyle);
  f.shorts = linear(look.trunks);
  f.hands = linear(look.gloves);
  // Roster builds run from 0.90 to 1.25, so the clamp only affects other looks.
  f.build = std::clamp(look.build, 0.7f, 1.4f);
  return f;
}

}  // namespace game
