#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {
class User_Stats;
class HitReaction;
class User_StateModifier;
class IKControl;
class AudioControl;
}  // namespace game

namespace fighter_test {

// The parts of one fighter rig that the tests reach into; the world owns them all.
struct TestFighter {
  engine::GameObject* rig = nullptr;      // root of the fighter's rig
  engine::GameObject* object = nullptr;   // the fighter: Animator and the fighter components
  engine::GameObject* model = nullptr;    // the part whose pose the body takes
  engine::GameObject* body = nullptr;     // hidden beside the fighter until the knock-out
  engine::Animator* anim = nullptr;
  game::User_Stats* stats = nullptr;
  game::HitReaction* hit = nullptr;
  game::User_StateModifier* swap = nullptr;
  game::IKControl* ik = nullptr;
  game::AudioControl* audio = nullptr;
};

}  // namespace fighter_test
