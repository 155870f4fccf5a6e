/*
 * Carries a fighter's intents into its Animator and lets stamina shape how it plays and moves.
 * Each frame the intents are written as animator parameters first; the last action and its stamina
 * rate are then worked out from those parameters read back, and the playback speed from stamina.
 * The physics step steers the fighter and spends or regains stamina at the rate the frame step
 * left behind. The Animator's Attacking value decides between spending and regaining, and also
 * holds back new keyboard attacks.
 */
#include "game/fighter/User_Stats.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include <glm/gtx/norm.hpp>

#include "engine/core/MissingLink.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/fighter/HitReaction.h"

namespace game {

namespace {
constexpr float kFacingSnapDistance = 2.0f;
constexpr float kRetargetRate = 1.5f;      // fraction of the remaining turn per game second
constexpr float kKeyboardMinStamina = 10.0f;
constexpr float kBackOffSpeed = 1.0f;      // units per game second
constexpr int kStyles = 5;                 // attack variants per kind
}  // namespace

void User_Stats::onCreate() {
  anim = gameObject().getComponent<engine::Animator>();
  HIT_React = gameObject().getComponent<HitReaction>();
}

void User_Stats::onStart() {
  // Components may have been added after this one; take them now if creation missed them.
  if (!anim) anim = gameObject().getComponent<engine::Animator>();
  if (!HIT_React) HIT_React = gameObject().getComponent<HitReaction>();
  engine::requireLink(*this, anim, "an Animator on the same object", "add one before showing the fighter");
}

void User_Stats::onFrame() {
  AssignStats();
  ActionDetail();
  faceDistantTarget();
}

void User_Stats::onPhysicsStep() {
  if (SetInput) {
    InputStats();
    MoveBack();
    MoveForward();
  } else {
    if (inLocomotion()) PlayerRetargetting();
  }
  if (SetStamina) StaminaSystem();
}

void User_Stats::AssignStats() {
  const float sign = InvertedControl ? -1.0f : 1.0f;
  const Params& p = params();
  anim->setFloat(p.x, sign * Speed);
  anim->setFloat(p.y, sign * Dir);
  anim->setBool(p.dodge, inLocomotion() ? Dodge : false);
  anim->setBool(p.block, Block);
  anim->setBool(p.punch, Punch);
  anim->setBool(p.kick, Kick);
  anim->setFloat(p.style, static_cast<float>(styleID));
}

// The tests run punch, kick, dodge, so the later one wins when several are set, and actionID keeps
// its value when none is. The rate outlives the action and is also the recovery rate: a punch with
// Damage 5 costs 35 a second and 35 a second comes back, while Damage 2 gives 5 both ways.
void User_Stats::ActionDetail() {
  const Params& p = params();
  if (anim->getBool(p.punch)) actionID = 0;
  if (anim->getBool(p.kick)) actionID = 1;
  if (anim->getBool(p.dodge)) {
    actionID = 2;
    staminaReductionValue = 10.0f;
  } else if (actionID == 0) {
    const float damage = HIT_React ? HIT_React->Damage : 5.0f;
    staminaReductionValue = damage > 3.0f ? 35.0f : damage > 2.0f ? 20.0f : 5.0f;
  } else if (actionID == 1) {
    staminaReductionValue = 35.0f;
  } else if (actionID == 2) {
    staminaReductionValue = 10.0f;
  }

  float playback;
  if (Stamina < 10.0f)
    playback = 0.65f;
  else if (Stamina < 20.0f)
    playback = 0.7f;
  else if (Stamina < 40.0f)
    playback = 0.9f;
  else if (Stamina < 60.0f)
    playback = 1.0f;
  else
    playback = 1.2f;
  anim->speed = playback;
}

void User_Stats::faceDistantTarget() {
  if (!Target) return;
  if (squaredDistanceToTarget() > kFacingSnapDistance * kFacingSnapDistance)
    transform().setRotation(engine::lookRotation(Target->position() - transform().position()));
}

void User_Stats::PlayerRetargetting() {
  if (!Target) return;
  const glm::vec3 own = transform().position();
  const glm::vec3 target = Target->position();
  const glm::vec3 lookPoint(target.x, own.y, target.z);
  const glm::vec3 d = lookPoint - own;
  const uint32_t bits[3] = {std::bit_cast<uint32_t>(d.x), std::bit_cast<uint32_t>(d.y), std::bit_cast<uint32_t>(d.z)};
  // Comparing bits reuses the rotation only for exactly the same direction. lookKept_ is needed
  // because lookFrom_ starts as zeros, which would match a zero direction before lookTo_ had been
  // worked out.
  if (!lookKept_ || bits[0] != lookFrom_[0] || bits[1] != lookFrom_[1] || bits[2] != lookFrom_[2]) {
    lookTo_ = engine::lookRotation(d);
    std::copy(bits, bits + 3, lookFrom_);
    lookKept_ = true;
  }
  const glm::quat desired = lookTo_;
  // With a 0.02 s step t is 0.03, so a step closes 3 % of the remaining turn and the turn slows as
  // it nears the target.
  const float t = world().time().deltaTime * kRetargetRate;
  transform().setRotation(engine::slerp(transform().rotation(), desired, t));
}

void User_Stats::StaminaSystem() {
  const float attacking = anim->getFloat(params().attacking);
  const float dt = world().time().deltaTime;
  // No clamp on purpose: the bounds stop the change, so the value may end one step beyond.
  if (attacking != 0.0f) {
    // At 0.1 stamina and a rate of 35, a 0.02 s step ends at -0.6, and the next attacking step
    // takes nothing.
    if (Stamina >= 0.0f) Stamina -= dt * staminaReductionValue;
  } else if (Stamina <= Health) {
    Stamina += dt * staminaReductionValue;
  }
}

void User_Stats::InputStats() {
  engine::Input& input = world().input();
  Speed = -input.getAxis("Vertical");
  Dir = input.getAxis("Horizontal");
  const bool blockDown = input.getButtonDown("Block");
  if (BlockToggle && blockDown && !blockDownLastStep_) guardRaised_ = !guardRaised_;
  blockDownLastStep_ = blockDown;
  const bool guard = BlockToggle ? guardRaised_ : input.getButton("Block");

  if (inLocomotion()) {
    PlayerRetargetting();
    Dodge = input.getButtonDown("Dodge");
    Block = Stamina > kKeyboardMinStamina && guard;
  } else {
    Dodge = false;
    Block = false;
  }

  // Both intents are cleared before leaving, so a press from an earlier step does not linger
  // through the attack or while stamina is 10 or less.
  if (anim->getFloat(params().attacking) == 1.0f || Stamina <= kKeyboardMinStamina) {
    Punch = false;
    Kick = false;
    return;
  }
  // Block was settled just above, so guarding stops a punch but not a kick. If both buttons go
  // down in one step, both intents are set and the second draw decides the shared styleID.
  if (input.getButtonDown("Punch") && !Block) {
    Punch = true;
    drawStyle();
  } else {
    Punch = false;
  }
  if (input.getButtonDown("Kick")) {
    Kick = true;
    drawStyle();
  } else {
    Kick = false;
  }
}

void User_Stats::drawStyle() { styleID = world().random().rangeInt(0, kStyles); }

void User_Stats::MoveBack() {
  if (!Target) return;
  if (squaredDistanceToTarget() < DistanceToStay * DistanceToStay)
    transform().translate(transform().transformDirection({0.0f, 0.0f, -kBackOffSpeed * world().time().deltaTime}));
}

void User_Stats::MoveForward() {
  if (!Target) return;
  // Both sides are squared to avoid a root: 0.8 is tested as 0.64. Only an attacking fighter
  // closes in, at 0.2 units a second below 40 stamina and 0.6 from 80 up.
  if (squaredDistanceToTarget() > DistanceToStay * DistanceToStay && anim->getFloat(params().attacking) != 0.0f) {
    const float factor = Stamina < 40.0f ? 0.2f : Stamina < 80.0f ? 0.4f : 0.6f;
    transform().translate(transform().transformDirection({0.0f, 0.0f, factor * world().time().deltaTime}));
  }
}

bool User_Stats::inLocomotion() { return anim->isInState(anim->refresh(params_.locomotion, "Locomotion")); }

const User_Stats::Params& User_Stats::params() {
  // The x handle stands for the whole set, because all of them are looked up together.
  if (!anim->isCurrent(params_.x)) {
    params_.x = anim->parameter("X");
    params_.y = anim->parameter("Y");
    params_.style = anim->parameter("Style");
    params_.attacking = anim->parameter("Attacking");
    params_.dodge = anim->parameter("Dodge");
    params_.block = anim->parameter("Block");
    params_.punch = anim->parameter("Punch");
    params_.kick = anim->parameter("Kick");
    params_.locomotion = anim->state("Locomotion");
  }
  return params_;
}

// Target must not be null; the callers test it first.
float User_Stats::squaredDistanceToTarget() const {
  return glm::distance2(transform().position(), Target->position());
}

}  // namespace game
