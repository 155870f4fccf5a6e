#include "game/fighter/HitReaction.h"

#include <stdexcept>
#include <string>

#include <glm/gtx/norm.hpp>

#include "engine/core/MissingLink.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/fighter/User_Stats.h"

namespace game {

namespace {
constexpr float kSlowMotionSeconds = 1.7f;
constexpr float kHardBlowAbove = 5.0f;
constexpr float kBlockedStaminaFactor = 3.0f;
}  // namespace

void HitReaction::onCreate() { U_S = gameObject().getComponent<User_Stats>(); }

void HitReaction::onStart() {
  if (!U_S) U_S = gameObject().getComponent<User_Stats>();
  engine::requireLink(*this, U_S, "a User_Stats on the same object", "add the fighter record first");
}

void HitReaction::onFrame() {
  SetupHealth();
  refreshAllowHit();
}

void HitReaction::SetupHealth() {
  if (U_S->Health > 0.0f) {
    U_S->Alive = true;
    return;
  }
  U_S->Alive = false;
  // Runs every frame the fighter is down until the stop has happened; the body swap hides
  // this object within a frame, so at most two stops are ever pending.
  if (SlowmotionKO && !appliedSlowmo) {
    world().time().timeScale = SlowMotionScale;
    invoke("StopSlowMo", kSlowMotionSeconds);
  }
}

void HitReaction::refreshAllowHit() {
  if (!U_S->Target) return;
  engine::GameObject& opponent = U_S->Target->gameObject();
  if (!opponent.getComponent<User_Stats>()) return;
  auto* anim = opponent.getComponent<engine::Animator>();
  AllowHit = !(anim && (anim->isInState(anim->refresh(getUpSupine_, "GetUpSupine")) ||
                        anim->isInState(anim->refresh(getUpProne_, "GetUpProne")) ||
                        anim->isInState(anim->refresh(fall_, "Fall"))));
}

void HitReaction::StopSlowMo() {
  world().time().timeScale = 1.0f;
  if (U_S && U_S->Target)
    if (auto* anim = U_S->Target->gameObject().getComponent<engine::Animator>()) anim->setBool("Celebrate", true);
  appliedSlowmo = true;
}

void HitReaction::SetDamage(float HitDamage) {
  if (U_S) {
    const float health = U_S->Health;
    const float stamina = U_S->Stamina;
    Stamina = health >= stamina ? stamina / health : health / stamina;
    // For the log file only: a line per blow would flood stderr.
    world().log().debug(engine::formatReal(Stamina));
  }
  Damage = HitDamage;
}

void HitReaction::HitReact(int HitID) {
  if (!U_S || U_S->Block || !U_S->Target) return;
  engine::Transform& target = *U_S->Target;
  if (!(glm::distance2(transform().position(), target.position()) < DistanceToReact * DistanceToReact)) return;
  auto* targetStats = target.gameObject().getComponent<User_Stats>();
  auto* targetAnim = target.gameObject().getComponent<engine::Animator>();
  if (!targetStats || !targetAnim) return;
  if (!AllowHit || !targetStats->Alive) return;
  auto* targetReaction = target.gameObject().getComponent<HitReaction>();

  if (targetStats->Block) {
    playAtSelf(BlockSFXlow, 1.0f);
    if (!Online && targetReaction) targetReaction->TakeStamina(Damage);
    // Whatever shows the blow hears it by name; the fight does not wait on it.
    target.gameObject().sendMessage("HitBlocked");
    return;
  }

  // A target in the middle of its own attack takes the damage without flinching.
  if (targetAnim->getFloat(targetAnim->refresh(targetAttacking_, "Attacking")) == 0.0f) {
    targetAnim->setFloat(targetAnim->refresh(targetHitID_, "HitID"), static_cast<float>(HitID));
    targetAnim->setTrigger(targetAnim->refresh(targetHit_, "Hit"));
  }
  if (!Online && targetReaction) targetReaction->TakeDamage(Damage);
  target.gameObject().sendMessage("HitLanded");

  if (Damage > kHardBlowAbove) {
    playAtSelf(HardHitBoom, 1.0f);
    playAtSelf(HitSFXlow, 1.0f);
    shakeCamera(0.03f, 0.7f);
  } else {
    shakeCamera(0.02f, 0.6f);
    playAtSelf(HitSFXlow, 0.7f);
  }
}

void HitReaction::TakeDamage(float Damage) {
  if (U_S) U_S->Health -= Damage;
}

void HitReaction::TakeStamina(float Damage) {
  if (U_S) U_S->Stamina -= kBlockedStaminaFactor * Damage;
}

void HitReaction::playAtSelf(const std::vector<const engine::SoundClip*>& choices, float volume) {
  if (choices.empty()) return;
  const int pick = world().random().rangeInt(0, static_cast<int>(choices.size()));
  playAtSelf(choices[static_cast<std::size_t>(pick)], volume);
}

void HitReaction::playAtSelf(const engine::SoundClip* clip, float volume) {
  if (!clip) return;
  if (auto* mixer = world().system<engine::Mixer>()) mixer->playClipAtPoint(*clip, transform().position(), volume);
}

void HitReaction::shakeCamera(float power, float seconds) {
  // The fight camera hears the shake by name: hit resolution knows nothing of how it shakes.
  if (U_S->UserCam) U_S->UserCam->gameObject().sendMessage("ShakeCamera", engine::MessageArg::ofFloats(power, seconds));
}

}  // namespace game
