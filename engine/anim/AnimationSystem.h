#pragma once
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;

// Steps the animators of a world at FramePhase::Animation: every shown, enabled, started
// Animator, in creation order, advances by the frame time (scaled clock: slow motion slows it,
// pause stops it). An Animator adds one to its world when it is created, so nothing needs to
// set it up; the world owns it.
class AnimationSystem : public WorldSystem {
 public:
  void onPhase(World& world, FramePhase phase) override;

  // The world's animation system, added if it has none.
  static AnimationSystem& ensure(World& world);

 private:
  std::vector<Animator*> batch_;
};

}  // namespace engine
