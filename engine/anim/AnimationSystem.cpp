#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"

namespace engine {

void AnimationSystem::onPhase(World& world, FramePhase phase) {
  if (phase != FramePhase::Animation) return;
  // A snapshot: animators shown or created by an animation event wait for the next frame.
  batch_.clear();
  fresh_.clear();
  for (Animator* a : animators_) {
    if (!a->isActiveAndEnabled()) continue;
    if (a->isStarted())
      batch_.push_back(a);
    else if (evaluatePoses && a->modelPose().empty())
      fresh_.push_back(a);
  }
  const float dt = world.time().deltaTime;
  for (std::size_t i = 0; i < batch_.size(); ++i)
    if (batch_[i]->isActiveAndEnabled()) batch_[i]->advance(dt, evaluatePoses);
  // An animator shown during this frame starts in the next one, but it is drawn at the end of
  // this one: it takes the first pose of its default state now, so it never shows its rest pose.
  for (Animator* a : fresh_)
    if (a->isActiveAndEnabled() && a->modelPose().empty()) a->advance(0.0f, true);
}

void AnimationSystem::add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) { std::erase(animators_, &a); }

AnimationSystem& AnimationSystem::ensure(World& world) {
  if (AnimationSystem* s = world.system<AnimationSystem>()) return *s;
  return world.addSystem(std::make_unique<AnimationSystem>());
}

}  // namespace engine
