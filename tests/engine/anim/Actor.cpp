/*
 * Gives an animation test a world with one animated object, ready to step. The library behind it
 * is built on first use and then shared by the actors, so a test must not expect a fresh one.
 */
#include "tests/engine/anim/Actor.h"

#include <cmath>
#include <memory>

#include "engine/core/AssetPaths.h"

namespace anim_test {

std::string assetsDir() { return engine::assetsDir(); }

const engine::AnimLibrary& playground() {
  static const std::unique_ptr<engine::AnimLibrary> lib = [] {
    auto l = std::make_unique<engine::AnimLibrary>(std::vector<const engine::MessageTable*>{&EventRecorder::kMessages});
    l->loadFolder(assetsDir() + "/anim");
    l->loadFolder(assetsDir() + "/anim/playground");
    return l;
  }();
  return *lib;
}

Actor::Actor() {
  world.time().maxFrameTime = 1.0f;
  object = &world.create("actor");
  animator = &object->addComponent<engine::Animator>();
  recorder = &object->addComponent<EventRecorder>();
  animator->setController(&playground().requireController("playground"));
}

void Actor::run(float seconds, float dt) {
  // Rounding keeps a quotient just under a whole number from losing a frame: 0.4 s at 0.1 s runs
  // 4.
  int frames = std::max(1, static_cast<int>(std::lround(seconds / dt)));
  for (int i = 0; i < frames; ++i) world.tick(dt);
}

}  // namespace anim_test
