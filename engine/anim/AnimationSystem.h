#pragma once
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;

// Steps the animators of a world at FramePhase::Animation: every shown, enabled, started
// Animator, in creation order, advances by the frame time (scaled clock: slow motion slows it,
// pause stops it). One shown during the frame (it starts in the next) and not yet posed takes
// its first pose, a step of 0 s, so that what is drawn at the frame's end never stands in its
// rest pose. An Animator adds one to its world when it is created, so nothing needs to
// set it up; the world owns it.
class AnimationSystem : public WorldSystem {
 public:
  void onPhase(World& world, FramePhase phase) override;
  bool runsIn(FramePhase phase) const override { return phase == FramePhase::Animation; }

  // Whether animators build their poses (default true). A headless world that draws nothing
  // turns it off; the fight plays the same, since game logic reads no bone.
  bool evaluatePoses = true;

  // The world's animation system, added if it has none.
  static AnimationSystem& ensure(World& world);

  // Animators join when created and leave when destroyed (Animator does both).
  void add(Animator& a);
  void remove(Animator& a);

 private:
  std::vector<Animator*> animators_;  // in creation order
  std::vector<Animator*> batch_;
  std::vector<Animator*> fresh_;
};

}  // namespace engine
