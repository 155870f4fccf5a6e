#pragma once
#include <string_view>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class HitReaction;

// The fighter record: one per fighter, on the object that carries the fighter's Animator,
// HitReaction, User_StateModifier, IKControl, AudioControl and (on the opponent)
// AIControlInput.
//
// Three controllers write only the intents (Speed, Dir, Dodge, Block, Punch, Kick): the keyboard
// step below while SetInput is set, the director's touch input and the AI. Every frame the
// record pushes them into the Animator as "X", "Y", "Dodge", "Block", "Punch", "Kick" and
// "Style", remembers the last action the controller took, sets the playback speed from
// Stamina and snaps the fighter to face a Target farther than 2 units. Every physics step it
// runs the keyboard step (SetInput) or, in "Locomotion", turns the fighter smoothly toward
// Target, then spends or regains stamina (SetStamina).
//
// The Animator on the same object is required (a clear std::logic_error at start otherwise);
// its controller must have the parameters X, Y, Style, Attacking (float), Dodge, Block, Punch,
// Kick (bool). Target is the opponent's fighter transform; without it the fighter neither
// faces nor keeps its distance. Health and Stamina are not clamped: Health may go below 0
// and Stamina one step beyond 0 or Health.
class User_Stats : public engine::Component {
  ENGINE_COMPONENT(User_Stats)

 public:
  // The named axes and buttons the keyboard step reads; a bindings table must bind them all.
  static constexpr std::string_view kInputAxes[] = {"Horizontal", "Vertical"};
  static constexpr std::string_view kInputButtons[] = {"Punch", "Kick", "Block", "Dodge"};

 private:
  engine::Animator* anim = nullptr;
  HitReaction* HIT_React = nullptr;

 public:
  // The keyboard step steers this fighter in the physics step (written by the director).
  bool SetInput = false;
  // The keyboard step's "Block": false guards while the button is held; true raises the guard
  // on one press and lowers it on the next (the guard still drops outside "Locomotion" and at
  // low stamina, and comes back up with them while raised).
  bool BlockToggle = false;
  // Stamina is spent while attacking and regained otherwise, in the physics step.
  bool SetStamina = false;
  // "X" and "Y" receive the negated intents.
  bool InvertedControl = false;
  // The opponent fighter's transform (its object carries User_Stats, HitReaction, Animator).
  engine::Transform* Target = nullptr;
  // The object carrying the fight camera rig; hits shake it.
  engine::Transform* UserCam = nullptr;
  // Whose rotation the fight camera takes while framing the fight.
  engine::Transform* CameraTracker = nullptr;
  // Camera pose for this fighter's close-ups.
  engine::Transform* CineTracker = nullptr;
  // World units to the target that the keyboard-steered fighter keeps.
  float DistanceToStay = 0.8f;
  // Sideways intent, normally in [-1, 1].
  float Speed = 0.0f;
  // Forward (+) / backward (-) intent, normally in [-1, 1].
  float Dir = 0.0f;
  bool Dodge = false;
  // A fighter with Block set counts as blocking when struck.
  bool Block = false;
  bool Punch = false;
  bool Kick = false;
  // The last action the controller took: 0 punch (also before any), 1 kick, 2 dodge.
  int32_t actionID = 0;
  // Attack variant 0..4, drawn by drawStyle on each punch or kick a controller issues.
  int32_t styleID = 0;
  // Hit points; alive while above 0.
  float Health = 100.0f;
  // Spent by attacks and blocked hits, regained at rest up to Health.
  float Stamina = 100.0f;
  // Health > 0, refreshed every frame by HitReaction.
  bool Alive = true;

 private:
  // Stamina per game second spent while attacking and regained otherwise.
  float staminaReductionValue = 0.0f;
  // BlockToggle: the guard is raised; and whether the last physics step saw "Block" go down
  // (every step of a frame sees one press, which must flip the guard once).
  bool guardRaised_ = false;
  bool blockDownLastStep_ = false;
  // The animator parameters set and read every frame, found once per controller.
  struct Params {
    engine::Animator::Parameter x, y, style, attacking, dodge, block, punch, kick;
    engine::Animator::State locomotion;
  } params_;
  const Params& params();
  // In the state "Locomotion" (false without a controller).
  bool inLocomotion();
  // The facing PlayerRetargetting last turned toward and the direction it was worked out from
  // (the bits of its components): fighters that stand still ask for the same one step after step.
  uint32_t lookFrom_[3] = {};
  glm::quat lookTo_{1.0f, 0.0f, 0.0f, 0.0f};
  bool lookKept_ = false;

 public:
  // The fighter's Animator (null before creation).
  engine::Animator* animator() const { return anim; }
  // Draws styleID uniformly from 0..4 on the fight's stream; every controller (keyboard, touch,
  // computer) calls it once for each punch or kick it issues, so all five variants of each play.
  void drawStyle();

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;

 private:
  void AssignStats();
  void ActionDetail();
  void faceDistantTarget();
  void PlayerRetargetting();
  void StaminaSystem();
  void InputStats();
  void MoveBack();
  void MoveForward();
  float squaredDistanceToTarget() const;
};

}  // namespace game
