#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

// Hand and gaze reach on top of the fighter's animation, with one weight that fades in and
// out. Every frame the weight steps 0.02 toward 1 while ikActive and 0.4 toward 0 otherwise
// (counted in frames, so it goes on during a pause); it never leaves [0, 1]. At each IK
// request each set target gets a goal at that weight (the gaze at 0.3 of it); a hand without a
// target follows its animation. Without an Animator on the same object nothing is asked.
class IKControl : public engine::Component {
  ENGINE_COMPONENT(IKControl)

 private:
  float WeightValue = 0.0f;

 public:
  // The fighter's animator; taken at creation from the same object.
  engine::Animator* animator = nullptr;
  // True: the weight rises toward 1; false: it falls toward 0.
  bool ikActive = false;
  // Target of the right hand (world position and rotation); null: no goal.
  engine::Transform* rightHandObj = nullptr;
  // Target of the left hand; the director sets and clears it for the glove touch.
  engine::Transform* leftHandObj = nullptr;
  // The point the fighter looks at; null: no look-at.
  engine::Transform* lookObj = nullptr;

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onIK(engine::IKGoals& goals) override;
};

}  // namespace game
