/*
 * Copies a spectator's variant and its clap and celebrate flags into the Animator once at start,
 * after checking that the Animator is there.
 */
#include "game/ambience/CrowdState.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MissingLink.h"

namespace game {

void CrowdState::onStart() {
  Anim = engine::requireLink(*this, gameObject().getComponent<engine::Animator>(), "an Animator on the same object",
                             "the spectator builder adds it");
  Anim->setBool(kClap, Clap);
  Anim->setFloat(kAnimID, static_cast<float>(ID));
  Anim->setBool(kCelebrate, Celeberate);
}

}  // namespace game
