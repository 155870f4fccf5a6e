#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace game {

class User_Stats;

// Counts a fighter's blows for the fight report. It sits on the fighter's object after its
// HitReaction and hears the same attack events: SetDamage notes the opponent's health and
// stamina, and HitReact (which reaches it after HitReaction has resolved the blow) counts one
// blow thrown, and one landed when the opponent's health fell or one blocked when only its
// stamina did. A blow that missed counts as thrown only. Without a User_Stats on the object or a
// Target with one, blows are still counted as thrown. Each blow thrown is also counted under
// the name of the state its Animator plays at impact (the attack: "Jab", "FrontKick"...; ""
// without an Animator).
class BlowTally : public engine::Component {
  ENGINE_COMPONENT(BlowTally)
 public:
  int thrown = 0;
  int landed = 0;
  int blocked = 0;
  std::map<std::string, int> attacks;  // blows thrown, by attack state

  void SetDamage(float damage);
  void HitReact(int hitId);

  static inline const engine::Messages<BlowTally> kMessages{
      {"SetDamage", &BlowTally::SetDamage},
      {"HitReact", &BlowTally::HitReact},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 private:
  User_Stats* opponent() const;
  float healthBefore_ = 0.0f;
  float staminaBefore_ = 0.0f;
  bool noted_ = false;
};

}  // namespace game
