#pragma once
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace game {

class User_Stats;

// The computer opponent: each frame while enabled it turns its fighter toward Target and writes
// the record's intents (Speed, Dir, Punch, Kick, Block, Dodge) from the squared distance (all
// three axes) to the opponent, compared against the squared tuning distances:
//   farther than DistanceToKeep       close in (when Health / Stamina > 0.3), no actions
//   nearer than DistanceToMoveBack    back off, with a dodge unless nearer than DistanceToDodge
//   in between (edges included)       sidestep punches, back off kicks, attack on a random
//                                     cool-down between PunchDelayTime and 0.55 s (game time),
//                                     drawing each blow's style as the keyboard does, and
//                                     block by a draw whose odds follow the balance ratio
// A fighter that has backed off for its ratio for BackOffLimit comes forward as if fit until
// it has issued RallyBlows attacks. It does nothing while its fighter's Health is 0 or less, or while its
// animator's "Busy" is non-zero (except refreshing the ratio). The director switches it with
// the round through `enabled`.
//
// Required: a User_Stats and an Animator on the same object (std::logic_error at start
// otherwise); the record's Target must lead to an object with a User_Stats and an Animator.
// The animators need the parameters "Busy", "Attacking" (float) and "Reset" (trigger).
class AIControlInput : public engine::Component {
  ENGINE_COMPONENT(AIControlInput)

 private:
  engine::Transform* Target = nullptr;

 public:
  // Outer edge of the fighting band, world units.
  float DistanceToKeep = 2.5f;
  // Tuning value kept for the scene; no behaviour reads it.
  float DistanceToRun = 10.0f;
  // Inner edge of the fighting band: closer than this the AI backs off.
  float DistanceToMoveBack = 2.0f;
  // Inside the back-off band, closer than this the AI backs off without a dodge.
  float DistanceToDodge = 0.5f;
  // One bound of the attack cool-down in game seconds; the other bound is 0.55.
  float PunchDelayTime = 0.3f;
  // Game seconds a fighter keeps backing off for its balance ratio (in the fighting band, or
  // holding its course from afar) before it comes forward anyway; 0 or less sends it straight
  // back in.
  float BackOffLimit = 2.0f;
  // Attacks it issues, fighting as if fit, once it has come forward so (at least 1).
  int32_t RallyBlows = 3;

 private:
  bool punched = false;
  bool blockDecided = false;
  int32_t blockDecision = 0;
  int32_t DirDecision = 0;
  float Stamina = 0.0f;  // balance ratio of the own fighter, as of the previous frame
  float backedOff_ = 0.0f;  // game seconds backed off for the ratio since it last fought
  int32_t rallyBlows_ = 0;  // attacks left to issue as if fit, after backing off long enough
  User_Stats* AS_Scripts = nullptr;
  engine::Animator* Anim = nullptr;
  // Parameters read or set every frame, each found once per controller: Anim's "Busy",
  // "Attacking" and "Reset", and the opponent animator's "Attacking".
  engine::Animator::Parameter busy_, attacking_, reset_, opponentAttacking_;
  engine::Animator::State locomotion_;
  // The opponent's intents as they stood at the end of the previous frame. Read live, they
  // would be this frame's for whichever fighter steps second and last frame's for the other,
  // handing the later-created corner a frame's head start on every reaction.
  struct Seen {
    bool punch = false, kick = false, block = false, dodge = false;
  } seen_;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void MoveToTarget();
  void Attack();
  void RegainAttack();
  void turnTowardTarget();
  // Each frame, after every frame step, notes the opponent's intents in seen_.
  engine::Routine WatchOpponent();
  // Latches the cool-down on a punch or kick just set, draws its style and counts it against a
  // rally.
  void issue(User_Stats& me);
  // Whether to fight on given the ratio's verdict; counts the time spent backing off for it.
  bool keepsFighting(bool fit);

 public:
  // Declared after the methods it names: a static member's initializer only sees what
  // precedes it in the class.
  static inline const engine::Messages<AIControlInput> kMessages{
      {"RegainAttack", &AIControlInput::RegainAttack},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }
};

}  // namespace game
