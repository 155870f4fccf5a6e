/*
 * Drives the computer's fighter by writing intents into its User_Stats record. A routine keeps a
 * copy of the opponent's intents from the previous frame, and the frame step turns the fighter,
 * sorts the distance into bands and attacks only in the middle one when no punch or kick was seen.
 * A blow latches punched through issue, and a delayed RegainAttack message releases it.
 * keepsFighting sits between the ratio and the moves, so a long retreat ends in a short rally.
 */
#include "game/ai/AIControlInput.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/gtx/norm.hpp>

#include "engine/core/MissingLink.h"
#include "engine/core/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/fighter/User_Stats.h"

namespace game {

namespace {
constexpr float kTurnRate = 5.0f;             // nlerp weight per game second
constexpr float kCoolDownOtherBound = 0.55f;  // seconds
constexpr float kFitRatio = 0.3f;
constexpr double kTiredRatio = 0.1;
constexpr float kLowHealth = 15.0f;
}  // namespace

void AIControlInput::onStart() {
  AS_Scripts = gameObject().getComponent<User_Stats>();
  Anim = gameObject().getComponent<engine::Animator>();
  constexpr const char* kFix = "add it to the opponent fighter";
  engine::requireLink(*this, AS_Scripts, "a User_Stats on the same object", kFix);
  engine::requireLink(*this, Anim, "an Animator on the same object", kFix);
  // Started only after both links are checked, because the routine dereferences AS_Scripts on
  // every pass.
  startRoutine(WatchOpponent());
}

engine::Routine AIControlInput::WatchOpponent() {
  for (;;) {
    const engine::Transform* target = AS_Scripts->Target;
    const User_Stats* o = target ? target->gameObject().getComponent<User_Stats>() : nullptr;
    seen_ = o ? Seen{o->Punch, o->Kick, o->Block, o->Dodge} : Seen{};
    co_await engine::nextFrame();
  }
}

void AIControlInput::onFrame() {
  Target = AS_Scripts->Target;
  if (!(AS_Scripts->Health > 0.0f)) return;
  if (Target && Anim->getFloat(Anim->refresh(busy_, "Busy")) == 0.0f) MoveToTarget();
  const float health = AS_Scripts->Health;
  const float stamina = AS_Scripts->Stamina;
  // Smaller over larger, so health 80 with stamina 20 and health 20 with stamina 80 both give
  // 0.25. The health check above keeps the divisor from being zero.
  Stamina = health >= stamina ? stamina / health : health / stamina;
}

void AIControlInput::turnTowardTarget() {
  glm::quat q = engine::lookRotation(Target->position() - transform().position());
  // Only the turn about the vertical is kept; nlerp renormalises.
  q.x = 0.0f;
  q.z = 0.0f;
  transform().setRotation(engine::nlerp(transform().rotation(), q, world().time().deltaTime * kTurnRate));
}

void AIControlInput::MoveToTarget() {
  turnTowardTarget();
  User_Stats& me = *AS_Scripts;
  const float s = glm::distance2(transform().position(), Target->position());

  // Out here only health low against stamina is unfit: 20 over 80 gives 0.25 and fails, 80 over 20
  // gives 4 and passes. Failing leaves Speed and Dir as they were.
  if (s > DistanceToKeep * DistanceToKeep) {
    // Stamina 0 gives +infinity here, which counts as fit.
    if (keepsFighting(me.Health / me.Stamina > kFitRatio)) {
      me.Speed = 0.0f;
      me.Dir = 1.0f;
    }
    me.Punch = me.Dodge = me.Kick = me.Block = false;
    return;
  }
  if (s < DistanceToMoveBack * DistanceToMoveBack) {
    me.Speed = 0.0f;
    me.Dir = -1.0f;
    me.Punch = me.Kick = me.Block = false;
    // With the default distances, s from 0.25 up to 4 dodges and anything closer only steps back.
    me.Dodge = s >= DistanceToDodge * DistanceToDodge;
    return;
  }

  if (!keepsFighting(Stamina > kFitRatio)) {
    me.Dir = -1.0f;
    me.Dodge = true;
    me.Punch = me.Kick = me.Block = false;
    return;
  }
  if (seen_.punch || seen_.kick) {
    if (seen_.punch) {
      me.Speed = -1.0f;
      me.Dir = 0.0f;
      me.Dodge = false;
    }
    if (seen_.kick) {
      me.Speed = 0.0f;
      me.Dir = -1.0f;
      me.Dodge = true;
    }
    return;
  }
  Attack();
  me.Dodge = false;
  me.Speed = static_cast<float>(DirDecision);
  me.Dir = static_cast<float>(DirDecision);
}

void AIControlInput::Attack() {
  User_Stats& me = *AS_Scripts;
  // Runs before a new blow is issued: once the latch is open, cancelling drops a leftover request
  // that could release the next blow early.
  if (punched)
    invoke("RegainAttack", world().random().rangeReal(kCoolDownOtherBound, PunchDelayTime));
  else
    cancelInvoke("RegainAttack");

  const engine::Animator* opponentAnim = Target->gameObject().getComponent<engine::Animator>();
  const bool opponentAttacking =
      opponentAnim && opponentAnim->getFloat(opponentAnim->refresh(opponentAttacking_, "Attacking")) != 0.0f;

  // At 15 health or less it kicks but never punches, and Block is left as it was.
  if (!(me.Health > kLowHealth)) {
    if (!punched) {
      me.Kick = true;
      me.Punch = false;
      issue(me);
    } else {
      me.Kick = me.Punch = false;
    }
    return;
  }

  if (seen_.block || seen_.dodge) {
    if (opponentAttacking) {
      me.Kick = me.Punch = me.Block = false;
      Anim->setTrigger(Anim->refresh(reset_, "Reset"));
    } else if (!punched) {
      me.Kick = true;
      me.Punch = me.Block = false;
      issue(me);
    } else {
      me.Kick = me.Punch = me.Block = false;
    }
    return;
  }

  if (!opponentAttacking) {
    me.Kick = me.Block = false;
    if (!punched) {
      me.Punch = true;
      issue(me);
    } else {
      me.Punch = false;
    }
    if (!blockDecided) {
      blockDecision = world().random().rangeInt(0, 5);
      blockDecided = true;
    }
    return;
  }

  me.Kick = me.Punch = false;
  // Forces a new draw at the next lull, while blockDecision holds through this attack.
  blockDecided = false;
  // The draw runs 0 to 4, so above 0.3 three values of five block, and otherwise two; a ratio that
  // low gets here only during a rally.
  const bool standing = Anim->isInState(Anim->refresh(locomotion_, "Locomotion"));
  if (standing && Anim->getFloat(Anim->refresh(attacking_, "Attacking")) == 0.0f &&
      static_cast<double>(Stamina) > kTiredRatio)
    me.Block = Stamina > kFitRatio ? blockDecision >= 2 : blockDecision >= 3;
  else
    me.Block = false;
}

bool AIControlInput::keepsFighting(bool fit) {
  // A rally ignores the ratio and is used up by blows, not by time.
  if (rallyBlows_ > 0) return true;
  if (fit) {
    backedOff_ = 0.0f;
    return true;
  }
  // A fighter whose health is under 0.3 of its stamina stays unfit however long it rests
  // (stamina regains only up to health), so the ratio alone would keep it away for good.
  backedOff_ += world().time().deltaTime;
  if (backedOff_ >= BackOffLimit) rallyBlows_ = std::max(1, RallyBlows);
  return rallyBlows_ > 0;
}

void AIControlInput::issue(User_Stats& me) {
  punched = true;
  if (rallyBlows_ > 0) --rallyBlows_;
  backedOff_ = 0.0f;
  me.drawStyle();
}

void AIControlInput::RegainAttack() {
  punched = false;
  // The upper bound is left out, so this gives -1 or 0.
  DirDecision = world().random().rangeInt(-1, 1);
}

}  // namespace game
