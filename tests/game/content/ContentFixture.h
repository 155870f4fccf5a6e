#pragma once
// The real fighter content (assets/anim, assets/fighter, the sound bank), loaded once for the
// content tests.
#include "engine/core/AssetPaths.h"
#include "game/content/FighterContent.h"

namespace content_test {

inline const game::FighterContent& content() {
  static const game::FighterContent c(engine::assetsDir());
  return c;
}

}  // namespace content_test
