#pragma once
#include "engine/core/Component.h"

namespace game {

class FKManage;

// Lets the computer box for the player (watch mode): every frame, after the director's own
// frame step, the player's fighter stops reading the keyboard and its AIControlInput is on
// exactly while the director's round runs, the way the director switches the opponent's.
//
// Sits on the director's object, added after its FKManage so that it runs after it. The
// player's fighter needs an AIControlInput; without one (or without the director) it does
// nothing.
class AutoPlayer : public engine::Component {
  ENGINE_COMPONENT(AutoPlayer)

 protected:
  void onFrame() override;
};

}  // namespace game
