/*
 * Sorts blows into landed and blocked by comparing the opponent's health and stamina before and
 * after, so SetDamage must run ahead of each HitReact.
 */
#include "game/fighter/BlowTally.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/fighter/User_Stats.h"

namespace game {

User_Stats* BlowTally::opponent() const {
  const User_Stats* own = gameObject().getComponent<User_Stats>();
  if (!own || !own->Target) return nullptr;
  return own->Target->gameObject().getComponent<User_Stats>();
}

void BlowTally::SetDamage(float) {
  if (User_Stats* o = opponent()) {
    healthBefore_ = o->Health;
    staminaBefore_ = o->Stamina;
    noted_ = true;
  }
}

void BlowTally::HitReact(int) {
  ++thrown;
  const engine::Animator* anim = gameObject().getComponent<engine::Animator>();
  ++attacks[anim ? anim->currentState().name : std::string()];
  User_Stats* o = opponent();
  if (o && noted_) {
    if (o->Health < healthBefore_)
      ++landed;
    else if (o->Stamina < staminaBefore_)
      ++blocked;
  }
  // Spends the noted values: another HitReact without a new SetDamage adds to thrown only.
  noted_ = false;
}

}  // namespace game
