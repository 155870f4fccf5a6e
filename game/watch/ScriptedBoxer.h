#pragma once
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace engine {
class InjectionDevice;
}

namespace game {

class User_Stats;

// A scripted keyboard player: it boxes by pressing the game's own controls ("Horizontal",
// "Punch", "Kick", "Block") through an injection device, exactly as a player at the keyboard
// would, for the fighter whose record is Fighter (steered by the keyboard step, SetInput).
// Each frame it steps in while the opponent is beyond Reach, raises the guard once the opponent
// has been attacking within GuardRange for ReactionTime (a person's reaction: quick blows land
// first) and holds it while the attack lasts, and otherwise throws a blow in reach every Tempo
// game seconds, every third one a kick. Presses reach the game from the next frame, as a
// device's do.
//
// Fighter is a scene link that must lead to a record with a Target; without one it presses
// nothing. Its presses share the world's input with any real device.
class ScriptedBoxer : public engine::Component {
  ENGINE_COMPONENT(ScriptedBoxer)
 public:
  ScriptedBoxer();
  ~ScriptedBoxer() override;

  User_Stats* Fighter = nullptr;
  float Reach = 1.15f;       // metres between centres within which it stops stepping in and strikes
  float GuardRange = 1.8f;   // metres within which an attacking opponent makes it block
  float Tempo = 1.4f;        // game seconds between its blows
  float ReactionTime = 0.2f; // game seconds from the opponent's attack to the guard

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  std::unique_ptr<engine::InjectionDevice> keys_;
  float sinceBlow_ = 0.0f;
  float seenAttacking_ = 0.0f;  // game seconds the opponent's current attack has been seen
  int blows_ = 0;
  bool released_ = true;  // the last blow's button has been let go
  bool guarding_ = false;
  float stepping_ = 0.0f;
  // "Attacking" on each side's animator, found once rather than by name every frame.
  engine::Animator::Parameter ownAttacking_, opponentAttacking_;
  engine::Animator::State ownLocomotion_;
};

}  // namespace game
