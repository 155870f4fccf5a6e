/*
 * Turns the distance between two fighters and the opponent's animation into key presses. Once
 * onCreate() has made the device, each onFrame() lets go of the last blow, then settles the guard,
 * the step and the blow in that order, as a raised guard rules out the other two. The guard and
 * the axis are sent only when they change, so the fields must mirror what the device holds.
 */
#include "game/watch/ScriptedBoxer.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "game/fighter/User_Stats.h"

namespace game {

ScriptedBoxer::ScriptedBoxer() = default;
ScriptedBoxer::~ScriptedBoxer() = default;

void ScriptedBoxer::onCreate() { keys_ = std::make_unique<engine::InjectionDevice>(world().input()); }

void ScriptedBoxer::onFrame() {
  if (!Fighter || !Fighter->Target || !keys_) return;
  // A press is seen for one frame; letting go in the next frame keeps every press a new one.
  if (!released_) {
    keys_->release("Punch");
    keys_->release("Kick");
    released_ = true;
  }
  const engine::Transform& self = Fighter->transform();
  const engine::Transform& target = *Fighter->Target;
  glm::vec3 d = target.position() - self.position();
  d.y = 0.0f;
  const float distance = glm::length(d);
  const User_Stats* opponent = target.gameObject().getComponent<User_Stats>();
  const engine::Animator* opponentAnim = opponent ? opponent->animator() : nullptr;
  const bool opponentAttacking = opponentAnim && opponentAnim->getFloat(opponentAnim->refresh(opponentAttacking_, "Attacking")) != 0.0f;

  const float dt = world().time().deltaTime;
  seenAttacking_ = opponentAttacking && distance < GuardRange ? seenAttacking_ + dt : 0.0f;
  // The first test matters when ReactionTime is 0: without it a timer at rest would raise the
  // guard.
  const bool guard = seenAttacking_ > 0.0f && seenAttacking_ >= ReactionTime;
  if (guard != guarding_) {
    guard ? keys_->press("Block") : keys_->release("Block");
    guarding_ = guard;
  }
  const float step = distance > Reach && !guard ? 1.0f : 0.0f;
  if (step != stepping_) {
    keys_->holdAxis("Horizontal", step);
    stepping_ = step;
  }
  sinceBlow_ += dt;
  const engine::Animator* own = Fighter->animator();
  const bool idle = own && own->getFloat(own->refresh(ownAttacking_, "Attacking")) == 0.0f &&
                    own->isInState(own->refresh(ownLocomotion_, "Locomotion"));
  // With Reach at 1.15 a blow may start up to 1.25, while it is still stepping in.
  if (!guard && idle && distance <= Reach + 0.1f && sinceBlow_ >= Tempo) {
    // Counted before the test: blows 1 and 2 punch, blow 3 kicks.
    keys_->press(++blows_ % 3 == 0 ? "Kick" : "Punch");
    released_ = false;
    sinceBlow_ = 0.0f;
  }
}

}  // namespace game
