/*
 * Fades one shared weight up or down each frame and, at each IK request, passes it to the gaze and
 * to the hands that have a target. The frame step only moves the weight and the request only reads
 * it, so switching ikActive off eases the goals out instead of dropping them at once.
 */
#include "game/fighter/IKControl.h"

#include "engine/anim/Animator.h"
#include "engine/anim/IKGoals.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"

namespace game {

namespace {
constexpr float kRisePerFrame = 0.02f;
constexpr float kFallPerFrame = 0.4f;
constexpr float kLookAtShare = 0.3f;

void reach(engine::IKGoals& goals, engine::IKHand hand, const engine::Transform& target, float weight) {
  goals.setHandPositionWeight(hand, weight);
  goals.setHandRotationWeight(hand, weight);
  goals.setHandPosition(hand, target.position());
  goals.setHandRotation(hand, target.rotation());
}
}  // namespace

void IKControl::onCreate() { animator = gameObject().getComponent<engine::Animator>(); }

void IKControl::onStart() {
  if (!animator) animator = gameObject().getComponent<engine::Animator>();
}

// From 0 the weight needs 50 frames to reach 1; from 1 it falls to 0.6, 0.2 and 0, so it is gone
// in three.
void IKControl::onFrame() {
  // moveTowards lands exactly on the bound instead of overshooting it by rounding.
  WeightValue = ikActive ? engine::moveTowards(WeightValue, 1.0f, kRisePerFrame)
                         : engine::moveTowards(WeightValue, 0.0f, kFallPerFrame);
}

void IKControl::onIK(engine::IKGoals& goals) {
  if (!animator) return;
  if (lookObj) {
    goals.setLookAtWeight(WeightValue * kLookAtShare);
    goals.setLookAtPosition(lookObj->position());
  }
  if (rightHandObj) reach(goals, engine::IKHand::Right, *rightHandObj, WeightValue);
  if (leftHandObj) reach(goals, engine::IKHand::Left, *leftHandObj, WeightValue);
}

}  // namespace game
