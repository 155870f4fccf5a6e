/*
 * Ticks a world by hand and checks the order of work inside a frame, the number of physics steps a
 * frame takes, and what pauses, stalls and bad frame times do to it. PhaseRecorder and Probe push
 * short strings into one Calls vector, so the order of the strings is the order of the calls
 * across systems and components. Tests compare that vector with an exact list or count entries in
 * it. Where a test clears the vector between ticks, the later list holds just the later frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

using enginetest::countOf;
using enginetest::Probe;
using Calls = Probe::Calls;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Logs "name.Phase" at every phase it runs in (all of them unless given a list).
class PhaseRecorder : public engine::WorldSystem {
 public:
  // The system keeps a pointer to calls, so the vector must live as long as the world that owns
  // the system.
  explicit PhaseRecorder(Calls& calls, std::string name = "system", std::vector<engine::FramePhase> phases = {})
      : calls_(&calls), name_(std::move(name)), phases_(std::move(phases)) {}
  void onPhase(engine::World&, engine::FramePhase phase) override {
    // Looked up by the phase's number, so the names must stand in the order of FramePhase, one for
    // each phase. A phase numbered 4 or more would read past the end.
    static const char* const kNames[] = {"Input", "UiEvents", "Animation", "EndOfFrame"};
    calls_->push_back(name_ + "." + kNames[static_cast<int>(phase)]);
  }
  bool runsIn(engine::FramePhase phase) const override {
    return phases_.empty() || std::find(phases_.begin(), phases_.end(), phase) != phases_.end();
  }

 private:
  Calls* calls_;
  std::string name_;
  std::vector<engine::FramePhase> phases_;
};

// Never returns by itself. It logs before it waits, so "routine.0" is written inside startRoutine
// and each later number one frame on. The coroutine holds calls by reference across its waits.
engine::Routine everyFrame(Calls& calls) {
  for (int i = 0;; ++i) {
    calls.push_back("routine." + std::to_string(i));
    co_await engine::nextFrame();
  }
}

TEST(Frame, PhasesRunInTheirFixedOrder) {
  Calls calls;  // outlives the world, whose end calls onDestroy
  engine::World world;
  world.addSystem(std::make_unique<PhaseRecorder>(calls));
  auto& a = world.create("a").addComponent<Probe>(calls, "a");
  a.atStart = [&] {
    // A delay of 0 still doesn't call at once: Ping is logged after "a.frame" of the same frame,
    // while the routine started on the next line logs straight away.
    a.invoke("Ping", 0.0f);
    a.startRoutine(everyFrame(calls));
  };
  world.tick(kFrame);
  EXPECT_EQ(calls, Calls({"a.create", "system.Input", "a.start", "routine.0", "a.physics", "system.UiEvents",
                          "a.frame", "a.Ping", "system.Animation", "system.EndOfFrame"}));
  calls.clear();
  world.tick(kFrame);
  // The second frame has no start and no Ping. The routine resumes after the frame hooks and
  // before Animation.
  EXPECT_EQ(calls, Calls({"system.Input", "a.physics", "system.UiEvents", "a.frame", "routine.1", "system.Animation",
                          "system.EndOfFrame"}));
}

TEST(Frame, ASystemIsCalledOnlyInThePhasesItRunsIn) {
  using P = engine::FramePhase;
  Calls calls;
  engine::World world;
  // Added first, so it comes before "all" in the two phases they share.
  world.addSystem(std::make_unique<PhaseRecorder>(calls, "late", std::vector<P>{P::Animation, P::EndOfFrame}));
  world.addSystem(std::make_unique<PhaseRecorder>(calls, "all"));
  world.tick(kFrame);
  EXPECT_EQ(calls, Calls({"all.Input", "all.UiEvents", "late.Animation", "all.Animation", "late.EndOfFrame",
                          "all.EndOfFrame"}));
}

// Another system, to ask for by type.
class Quiet : public engine::WorldSystem {
 public:
  void onPhase(engine::World&, engine::FramePhase) override {}
};

TEST(Frame, ASystemIsFoundByItsTypeOnceAdded) {
  Calls calls;
  engine::World world;
  EXPECT_EQ(world.system<PhaseRecorder>(), nullptr);
  auto& recorder = world.addSystem(std::make_unique<PhaseRecorder>(calls));
  EXPECT_EQ(world.system<PhaseRecorder>(), &recorder);
  EXPECT_EQ(world.system<Quiet>(), nullptr);
  // Adding a second system must not move the first, whose address is compared again below.
  auto& quiet = world.addSystem(std::make_unique<Quiet>());
  EXPECT_EQ(world.system<Quiet>(), &quiet);
  EXPECT_EQ(world.system<PhaseRecorder>(), &recorder);
  EXPECT_EQ(world.system<engine::WorldSystem>(), &recorder) << "the first of a base type";
}

TEST(Frame, PhysicsStepsFollowScaledTimeWithinTheCaps) {
  struct Case {
    const char* what;
    float realFrame;
    float timeScale;
    float fixedStep;
    std::vector<int> stepsPerFrame;
  };
  // Half a frame, 1/120 s, fills a 1/60 s step every second tick, giving 0, 1, 0, 1. A 0.3 s frame
  // would hold six steps of 0.05 s, but five come, so the frame is cut to somewhere from 0.25 s up
  // to 0.3 s. At least 15 steps of 1/60 s would fit in that, yet the stall row gives 8, so the
  // number of steps in a frame has a limit of its own.
  const Case cases[] = {
      {"one step a frame", kFrame, 1.0f, 1.0f / 60.0f, {1, 1, 1}},
      {"two steps a frame", 2 * kFrame, 1.0f, 1.0f / 60.0f, {2, 2, 2}},
      {"a step every other frame", kFrame / 2, 1.0f, 1.0f / 60.0f, {0, 1, 0, 1}},
      {"slow motion halves them", kFrame, 0.5f, 1.0f / 60.0f, {0, 1, 0, 1}},
      {"pause stops them", kFrame, 0.0f, 1.0f / 60.0f, {0, 0, 0}},
      {"float frames that add up to whole steps", 0.1f, 1.0f, 0.02f, {5, 5, 5}},
      {"a coarser step setting", 0.2f, 1.0f, 0.1f, {2, 2, 2}},
      {"a frame capped at the longest frame time", 0.3f, 1.0f, 0.05f, {5, 5, 5}},
      {"a stall is capped and its excess dropped", 10.0f, 1.0f, 1.0f / 60.0f, {8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calls calls;
    engine::World world;
    world.time().timeScale = c.timeScale;
    world.time().fixedDeltaTime = c.fixedStep;
    auto& p = world.create("p").addComponent<Probe>(calls, "p");
    // Stays at -1 when no physics step runs, as in the pause row, which is why it is checked only
    // when total is above 0.
    float seenStep = -1.0f;
    p.atPhysics = [&] { seenStep = world.time().deltaTime; };
    std::vector<int> steps;
    for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
      world.tick(c.realFrame);
      steps.push_back(world.time().physicsStepsThisFrame);
    }
    EXPECT_EQ(steps, c.stepsPerFrame);
    int total = 0;
    for (int s : steps) total += s;
    EXPECT_EQ(countOf(calls, "p.physics"), total);
    if (total > 0) {
      EXPECT_FLOAT_EQ(seenStep, c.fixedStep) << "a physics step reads the step time";
    }
    // After the tick deltaTime is the frame's time again, not the step's. The cap applies to real
    // time before the scale does.
    EXPECT_FLOAT_EQ(world.time().deltaTime, std::min(c.realFrame, world.time().maxFrameTime) * c.timeScale);
  }
}

TEST(Frame, AStallIsNotCaughtUpLater) {
  engine::World world;
  world.tick(10.0f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, world.time().maxFrameTime);
  world.tick(kFrame);
  EXPECT_EQ(world.time().physicsStepsThisFrame, 1);
}

TEST(Frame, BadFrameTimesCountAsNothing) {
  // Infinity counts as 0 here and is not cut to maxFrameTime as a long stall is. The frame still
  // runs and is counted.
  for (float bad : {-1.0f, std::nanf(""), INFINITY}) {
    engine::World world;
    world.tick(bad);
    EXPECT_EQ(world.time().unscaledDeltaTime, 0.0f) << bad;
    EXPECT_EQ(world.time().scaledTime, 0.0);
    EXPECT_EQ(world.time().frameCount, 1u);
  }
}

// A camera-style follow weight applied once per frame keeps moving in a pause; game-time
// timers, delayed calls, physics and timed routine waits stand still.
TEST(Frame, PauseStopsGameTimeButNotPerFrameWork) {
  Calls calls;  // outlives the world, whose end calls onDestroy
  engine::World world;
  auto& p = world.create("p").addComponent<Probe>(calls, "p");
  float followed = 0.0f;
  p.atFrame = [&] { followed = engine::lerp(followed, 1.0f, 0.2f); };
  bool waited = false;
  // The coroutine reads waited through the lambda's captures, which live in the lambda object and
  // not in the coroutine. The lambda therefore needs a name that outlives the wait.
  auto wait = [&]() -> engine::Routine {
    co_await engine::waitSeconds(0.1f);
    waited = true;
  };
  world.tick(kFrame);
  p.invoke("Ping", 0.05f);
  p.startRoutine(wait());
  calls.clear();

  world.time().timeScale = 0.0f;
  for (int i = 0; i < 30; ++i) world.tick(kFrame);
  EXPECT_EQ(countOf(calls, "p.frame"), 30);
  EXPECT_EQ(countOf(calls, "p.physics"), 0);
  EXPECT_EQ(countOf(calls, "p.Ping"), 0);
  EXPECT_FALSE(waited);
  // Each call leaves 0.8 of the gap to 1. One frame before the pause and 30 during it make 31, so
  // followed is about 0.999.
  EXPECT_NEAR(followed, 1.0f - std::pow(0.8f, 31.0f), 1e-5f);

  world.time().timeScale = 1.0f;
  // Six frames make 0.1 s: Ping's 0.05 s is up about halfway, and the 0.1 s wait has to end within
  // them.
  for (int i = 0; i < 6; ++i) world.tick(kFrame);
  EXPECT_EQ(countOf(calls, "p.Ping"), 1);
  EXPECT_TRUE(waited);
}

// A timer that counts down by step toward 0 lands on exactly 0, and the frame after that acts.
TEST(Frame, TimerReachingExactlyZeroActsTheNextFrame) {
  struct Case {
    float timer;
    uint64_t actsInFrame;
  };
  const float dt = 0.1f;
  // With a step of 0.1 the timer 0.2 goes to 0.1 in frame 1 and to 0 in frame 2, so frame 3 acts.
  // 0.201 still has 0.001 left after two frames and acts in frame 4, while 0.199 is stopped at 0
  // in frame 2 and acts in frame 3.
  const Case cases[] = {{2 * dt, 3}, {2.01f * dt, 4}, {1.99f * dt, 3}, {0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    Calls calls;
    engine::World world;
    auto& p = world.create("p").addComponent<Probe>(calls, "p");
    float timer = c.timer;
    uint64_t acted = 0;
    p.atFrame = [&] {
      // The test stands before the countdown, so a zero reached in this frame is seen in the next.
      // The exact comparison relies on moveTowards stopping at 0 without passing it.
      if (timer == 0.0f && acted == 0) acted = world.time().frameCount;
      timer = engine::moveTowards(timer, 0.0f, world.time().deltaTime);
    };
    for (int i = 0; i < 6; ++i) world.tick(dt);
    EXPECT_EQ(acted, c.actsInFrame);
  }
}

}  // namespace
