#pragma once
#include <string>

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "tests/engine/anim/EventRecorder.h"

namespace anim_test {

std::string assetsDir();
// The humanoid skeleton and the playground controller with its clips, loaded once.
const engine::AnimLibrary& playground();

// A world with one animated object playing the playground controller, its events recorded.
// Frames may be up to 1 s long.
struct Actor {
  engine::World world;
  engine::GameObject* object = nullptr;
  engine::Animator* animator = nullptr;
  EventRecorder* recorder = nullptr;

  Actor();
  // Runs frames of dt real seconds for about `seconds` (at least one frame).
  void run(float seconds, float dt);
  void frame(float dt) { world.tick(dt); }
};

}  // namespace anim_test
