#include "engine/anim/AnimationSystem.h"

#include <memory>

#include "engine/anim/Animator.h"

namespace engine {

void AnimationSystem::onPhase(World& world, FramePhase phase) {
  if (phase != FramePhase::Animation) return;
  // A snapshot: animators shown or created by an animation event wait for the next frame.
  batch_.clear();
  for (Component* c : world.allComponents())
    if (c->isCreated() && c->isStarted() && c->isActiveAndEnabled())
      if (auto* a = dynamic_cast<Animator*>(c)) batch_.push_back(a);
  const float dt = world.time().deltaTime;
  for (std::size_t i = 0; i < batch_.size(); ++i)
    if (batch_[i]->isActiveAndEnabled()) batch_[i]->advance(dt);
}

AnimationSystem& AnimationSystem::ensure(World& world) {
  if (AnimationSystem* s = world.system<AnimationSystem>()) return *s;
  return world.addSystem(std::make_unique<AnimationSystem>());
}

}  // namespace engine
