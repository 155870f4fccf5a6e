// One animated character per frame: the playground controller's 2D locomotion blend tree
// cross-fading into the one-shot punch, sampled, blended, events and curves, root motion, and
// both hands plus the head solved by IK. Run from a Release build: build/<dir>/bench/anim_bench.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneTransform.h"
#include "engine/anim/TwoBoneIKJob.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

namespace {

// Takes the playground's events.
class Listener : public engine::Component {
  ENGINE_COMPONENT(Listener)
 public:
  int heard = 0;
  void Begin() { ++heard; }
  void Impact(float) { ++heard; }
  void Done() { ++heard; }
  void Footstep(int) { ++heard; }
  void Hurt(const std::string&) { ++heard; }
  static inline const engine::Messages<Listener> kMessages{{"Begin", &Listener::Begin},
                                                           {"Impact", &Listener::Impact},
                                                           {"Done", &Listener::Done},
                                                           {"Footstep", &Listener::Footstep},
                                                           {"Hurt", &Listener::Hurt}};
  const engine::MessageTable* messages() const override { return &kMessages; }
};

// Reaches with both hands and looks at a point, as a fighter does for the glove touch.
class Reach : public engine::Component {
  ENGINE_COMPONENT(Reach)
 protected:
  void onIK(engine::IKGoals& g) override {
    const glm::vec3 p = transform().position();
    g.setHandPosition(engine::IKHand::Left, p + glm::vec3(-0.2f, 1.3f, 0.45f));
    g.setHandPosition(engine::IKHand::Right, p + glm::vec3(0.25f, 1.2f, 0.4f));
    g.setHandRotation(engine::IKHand::Right, engine::eulerDegrees(0, -80, 0));
    g.setHandPositionWeight(engine::IKHand::Left, 1.0f);
    g.setHandPositionWeight(engine::IKHand::Right, 0.8f);
    g.setHandRotationWeight(engine::IKHand::Right, 0.8f);
    g.setLookAtPosition(p + glm::vec3(0.3f, 1.7f, 3.0f));
    g.setLookAtWeight(0.3f);
  }
};

std::string assetsDir() {
  const char* env = std::getenv("RINGSIDE_ASSETS");
  return env && *env ? env : RINGSIDE_ASSETS_DIR;
}

const engine::AnimLibrary& library() {
  static const std::unique_ptr<engine::AnimLibrary> lib = [] {
    auto l = std::make_unique<engine::AnimLibrary>(std::vector<const engine::MessageTable*>{&Listener::kMessages});
    l->loadFolder(assetsDir() + "/anim");
    l->loadFolder(assetsDir() + "/anim/playground");
    return l;
  }();
  return *lib;
}

struct Character {
  engine::World world;
  engine::GameObject& object = world.create("character");
  engine::Animator& animator = object.addComponent<engine::Animator>();
  Character() {
    object.addComponent<Listener>();
    object.addComponent<Reach>();
    world.tick(0.0f);  // start the components
    restart();
  }
  // Walks diagonally (three clips of the blend tree carry weight), then starts the punch fade.
  void restart() {
    animator.setController(&library().requireController("playground"));
    animator.setFloat("X", 0.4f);
    animator.setFloat("Y", 0.7f);
    animator.advance(0.3f);
    animator.setTrigger("Punch");
    animator.advance(0.001f);
  }
};

// Every measured frame is inside the 0.1 s cross-fade from the blend tree to the punch; the fade
// is restarted, untimed, before it ends.
void BM_CrossFadeFrame(benchmark::State& state) {
  Character c;
  constexpr float kDt = 0.1f / 64.0f;
  int frame = 0;
  for (auto _ : state) {
    c.animator.advance(kDt);
    if (++frame == 60) {
      state.PauseTiming();
      if (!c.animator.currentState().inTransition) state.SkipWithError("left the cross-fade");
      c.restart();
      frame = 0;
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(c.animator.modelPose().data());
}
BENCHMARK(BM_CrossFadeFrame);

// The character's natural loop at 60 frames per second: walk, punch, fade back, punch again.
void BM_PunchLoopFrame(benchmark::State& state) {
  Character c;
  for (auto _ : state) {
    c.animator.advance(1.0f / 60.0f);
    if (c.animator.currentState().isName("Locomotion") && !c.animator.currentState().inTransition)
      c.animator.setTrigger("Punch");
  }
  benchmark::DoNotOptimize(c.animator.modelPose().data());
}
BENCHMARK(BM_PunchLoopFrame);

void BM_TwoBoneIKJob(benchmark::State& state) {
  engine::BoneTransform a{}, b{}, e{};
  b.translation = {0.33f, 0, 0};
  e.translation = {0.6f, 0, 0};
  glm::quat c0, c1;
  float x = 0.0f;
  for (auto _ : state) {
    engine::TwoBoneIKJob job;
    job.start = &a;
    job.middle = &b;
    job.end = &e;
    job.target = {0.3f, 0.1f + x, 0.3f};
    job.startCorrection = &c0;
    job.middleCorrection = &c1;
    if (!job.run()) state.SkipWithError("the chain was refused");
    benchmark::DoNotOptimize(c0);
    x = x > 0.2f ? 0.0f : x + 0.001f;
  }
}
BENCHMARK(BM_TwoBoneIKJob);

}  // namespace
