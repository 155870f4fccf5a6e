#pragma once
#include "engine/render/HumanoidLook.h"
#include "game/content/FighterLooks.h"

namespace game {

// The drawn figure of a fighter's look: its colours turned from sRGB to the renderer's linear
// RGB, its hair style, its build clamped to the figure's range.
// The height is not part of it: the rig scales the fighter's object instead.
engine::HumanoidLook figureLook(const FighterLook& look);

}  // namespace game
