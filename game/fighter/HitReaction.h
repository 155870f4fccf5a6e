#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace engine {
struct SoundClip;
}

namespace game {

class User_Stats;

// Turns a fighter's attack into its effect on the opponent. One per fighter, beside its
// User_Stats. The attack clips call SetDamage(float) and then HitReact(int) at the moment of
// impact; the attacker's HitReaction decides whether the blow lands, is blocked or misses, and
// the struck fighter's HitReaction only applies the loss (TakeDamage, TakeStamina).
//
// Every frame it keeps the record's Alive flag (Health > 0), starts the knock-out slow motion
// (time scale SlowMotionScale for 1.7 game seconds, then the opponent's "Celebrate") when
// SlowmotionKO is set, and refreshes AllowHit from the opponent's animation state: a fighter in "Fall",
// "GetUpSupine" or "GetUpProne" cannot be hit.
//
// Required: a User_Stats on the same object (std::logic_error at start otherwise). Sounds are
// owned by the sound bank and must outlive the scene; an empty HitSFXlow or BlockSFXlow plays
// nothing for that blow. A landed blow sends "ShakeCamera" (power, seconds) to the object of
// UserCam, where the fight camera rig takes it; without a UserCam nothing is sent. The struck
// fighter's object is sent "HitLanded" or "HitBlocked" (no argument), for what shows the blow.
class HitReaction : public engine::Component {
  ENGINE_COMPONENT(HitReaction)
 public:
  // When this fighter is knocked out the game runs at half speed for 1.7 s of game time.
  bool SlowmotionKO = false;
  // The time scale of that slow motion, in (0, 1]; 1 lets the knock-out play at full speed
  // (the opponent still celebrates 1.7 game seconds later).
  float SlowMotionScale = 0.5f;
  // The record this component reads and changes; taken at creation from the same object.
  User_Stats* U_S = nullptr;

 private:
  float DistanceToReact = 1.0f;         // the fighters must be closer than this

 public:
  // Landed-blow sounds; one is picked at random per blow.
  std::vector<const engine::SoundClip*> HitSFXlow;
  // Blocked-blow sounds; one is picked at random per blow.
  std::vector<const engine::SoundClip*> BlockSFXlow;
  // Extra sound of a hard blow (Damage above 5); may be null.
  const engine::SoundClip* HardHitBoom = nullptr;

 private:
  bool appliedSlowmo = false;  // this fighter's knock-out slow motion has ended

 public:
  // The opponent can be hit now; refreshed every frame.
  bool AllowHit = false;
  // Blows change no health or stamina (sounds, reactions and shakes still happen).
  bool Online = false;
  // Damage of the current attack, set by SetDamage; also picks the punch stamina rate.
  float Damage = 5.0f;

 private:
  float Stamina = 0.0f;  // the balance ratio last computed by SetDamage
  // The target animator's parameters each blow reads and sets, found once per controller.
  engine::Animator::Parameter targetAttacking_, targetHitID_, targetHit_;
  // The opponent's states in which it cannot be hit.
  engine::Animator::State getUpSupine_, getUpProne_, fall_;

 public:
  // Animation event: logs this fighter's balance ratio (smaller of Health and Stamina over
  // the larger, "NaN" when both are 0) as a bare number, then sets Damage.
  void SetDamage(float HitDamage);
  // Animation event: resolves one blow against Target with the last Damage. HitID picks the
  // opponent's hit reaction ("HitID" parameter, then the "Hit" trigger).
  void HitReact(int HitID);
  // Delayed call: ends the knock-out slow motion and makes the opponent celebrate.
  void StopSlowMo();
  // Called by the attacker: Health falls by Damage (no clamp).
  void TakeDamage(float Damage);
  // Called by the attacker on a blocked blow: Stamina falls by 3 x Damage (no clamp).
  void TakeStamina(float Damage);

  static inline const engine::Messages<HitReaction> kMessages{
      {"SetDamage", &HitReaction::SetDamage},
      {"HitReact", &HitReaction::HitReact},
      {"StopSlowMo", &HitReaction::StopSlowMo},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;

 private:
  void SetupHealth();
  void refreshAllowHit();
  void playAtSelf(const std::vector<const engine::SoundClip*>& choices, float volume);
  void playAtSelf(const engine::SoundClip* clip, float volume);
  void shakeCamera(float power, float seconds);
};

}  // namespace game
