#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/DetMath.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Physics step: drifts toward a wandering goal inside a 6 m ring, as a fighter's step does.
class Drifter : public engine::Component {
  ENGINE_COMPONENT(Drifter)
 public:
  glm::vec3 goal{0.0f};
  glm::vec3 velocity{0.0f};

 protected:
  void onPhysicsStep() override {
    const float dt = world().time().deltaTime;
    glm::vec3 pos = transform().position();
    if (glm::length(goal - pos) < 0.1f) {
      glm::vec2 p = world().random().insideUnitCircle() * 3.0f;
      goal = {p.x, 0.0f, p.y};
    }
    velocity = engine::moveTowards(velocity, glm::normalize(goal - pos + glm::vec3(1e-4f)) * 2.0f, 8.0f * dt);
    transform().setPosition(pos + velocity * dt);
  }
};

// Frame step: turns toward the ring's centre with a per-frame weight, counts a timer down.
class Watcher : public engine::Component {
  ENGINE_COMPONENT(Watcher)
 public:
  float timer = 1.0f;

 protected:
  void onFrame() override {
    const glm::quat want = engine::lookRotation(-transform().position());
    transform().setRotation(engine::slerp(transform().rotation(), want, 0.2f));
    timer = engine::moveTowards(timer, 0.0f, world().time().deltaTime);
    if (timer == 0.0f) timer = 1.0f;
  }
};

// A component with a timer message, for delayed-call loads.
class Timed : public engine::Component {
  ENGINE_COMPONENT(Timed)
 public:
  bool again = false;
  int calls = 0;
  void Tick() {
    ++calls;
    if (again) invoke("Tick", 1.0f);
  }
  static inline const engine::Messages<Timed> kMessages{{"Tick", &Timed::Tick}};
  const engine::MessageTable* messages() const override { return &kMessages; }
};

void populate(engine::World& world, int count) {
  for (int i = 0; i < count; ++i) {
    auto& o = world.create("fighter" + std::to_string(i));
    const float a = static_cast<float>(i) * 0.37f;
    o.transform().setPosition({2.5f * std::cos(a), 0.0f, 2.5f * std::sin(a)});
    o.addComponent<Drifter>();
    o.addComponent<Watcher>();
  }
}

// One frame (one physics step) of a world of N objects, each with a physics and a frame component.
void BM_Frame(benchmark::State& state) {
  engine::World world;
  populate(world, static_cast<int>(state.range(0)));
  world.tick(kFrame);
  for (auto _ : state) world.tick(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The engine's own share of a frame: the same world with components that do nothing.
class Idle : public engine::Component {
  ENGINE_COMPONENT(Idle)
 protected:
  void onPhysicsStep() override {}
  void onFrame() override {}
};

void BM_FrameIdleComponents(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < state.range(0); ++i) {
    auto& o = world.create("idle");
    o.addComponent<Idle>();
    o.addComponent<Idle>();
  }
  world.tick(kFrame);
  for (auto _ : state) world.tick(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame of an otherwise idle world while N delayed calls are pending and none is due.
void BM_FrameWithPendingCalls(benchmark::State& state) {
  engine::World world;
  auto& timed = world.create("timers").addComponent<Timed>();
  for (int i = 0; i < state.range(0); ++i) timed.invoke("Tick", 1e9f + static_cast<float>(i));  // never due
  for (auto _ : state) world.tick(kFrame);
  state.counters["pending"] = static_cast<double>(world.pendingDelayedCalls());
}
BENCHMARK(BM_FrameWithPendingCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N repeating one-second timers spread over the second: about N/60 come due each frame and
// each requests its next call.
void BM_FrameWithRepeatingCalls(benchmark::State& state) {
  engine::World world;
  std::vector<Timed*> timers;
  for (int i = 0; i < 100; ++i) timers.push_back(&world.create("t").addComponent<Timed>());
  for (int i = 0; i < state.range(0); ++i) {
    Timed& t = *timers[static_cast<std::size_t>(i) % timers.size()];
    t.again = true;
    t.invoke("Tick", static_cast<float>(i) / static_cast<float>(state.range(0)));
  }
  for (auto _ : state) world.tick(kFrame);
  state.counters["pending"] = static_cast<double>(world.pendingDelayedCalls());
}
BENCHMARK(BM_FrameWithRepeatingCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Requesting N delayed calls (spread over 100 components), then cancelling them by name.
void BM_RequestAndCancelCalls(benchmark::State& state) {
  engine::World world;
  std::vector<Timed*> timers;
  for (int i = 0; i < 100; ++i) timers.push_back(&world.create("t").addComponent<Timed>());
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i)
      timers[static_cast<std::size_t>(i) % timers.size()]->invoke("Tick", 1.0f + static_cast<float>(i % 97));
    for (Timed* t : timers) t->cancelInvoke("Tick");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RequestAndCancelCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Requesting N delayed calls alone.
void BM_RequestCalls(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto world = std::make_unique<engine::World>();
      std::vector<Timed*> timers;
      for (int i = 0; i < 100; ++i) timers.push_back(&world->create("t").addComponent<Timed>());
      state.ResumeTiming();
      for (int i = 0; i < state.range(0); ++i)
        timers[static_cast<std::size_t>(i) % timers.size()]->invoke("Tick", 1.0f + static_cast<float>(i % 97));
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RequestCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A scene change that ends 1,000 objects with 10,000 pending calls and builds 1,000 new ones.
void BM_SceneChange(benchmark::State& state) {
  engine::World world;
  auto build = [](engine::World& w) {
    populate(w, 1000);
    auto& timed = w.create("timers").addComponent<Timed>();
    for (int i = 0; i < 10000; ++i) timed.invoke("Tick", 100.0f);
  };
  world.scenes().add(0, "a", build);
  world.scenes().add(1, "b", build);
  world.scenes().load(0);
  world.tick(kFrame);
  int next = 1;
  for (auto _ : state) {
    world.scenes().load(next);
    next ^= 1;
    world.tick(kFrame);
  }
}
BENCHMARK(BM_SceneChange)->Unit(benchmark::kMillisecond);

// The simulation's sine, cosine and arc cosine beside the C library's, over the angles and
// cosines a fight's rotations use.
template <bool kOwn>
void BM_Trig(benchmark::State& state) {
  std::vector<float> xs(4096);
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = -3.2f + 6.4f * static_cast<float>(i) / 4096.0f;
  for (auto _ : state) {
    float sum = 0.0f;
    for (float x : xs) {
      if constexpr (kOwn) {
        float s = 0.0f, c = 0.0f;
        engine::det::sincos(x, s, c);
        sum += s + c + engine::det::acos(x * 0.3f);
      } else {
        sum += std::sin(x) + std::cos(x) + std::acos(x * 0.3f);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}
BENCHMARK(BM_Trig<true>)->Name("BM_TrigOwn");
BENCHMARK(BM_Trig<false>)->Name("BM_TrigCLibrary");

}  // namespace
