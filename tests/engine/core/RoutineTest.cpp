/*
 * Drives coroutine routines through a world's ticks and compares the shared call log with the
 * expected order. A routine runs to its first wait inside startRoutine, and later ticks resume it
 * after the owner's physics and frame hooks. The fixture supplies a world and one started owner,
 * and its clock is set so that frames and waits can be counted by hand. The tests then cover what
 * ends a routine: running out, stopping, hiding or destroying its owner, or an exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

using enginetest::Probe;
using Calls = Probe::Calls;

namespace {

constexpr float kFrame = 0.1f;

// Writes "<name>.<n>" each time it runs, up to `waits` waits.
engine::Routine counted(Calls& calls, std::string name, int waits) {
  // The last pass logs without waiting, so waits = 2 gives .0, .1 and .2 and the routine ends in
  // its second resumed frame.
  for (int i = 0; i <= waits; ++i) {
    calls.push_back(name + "." + std::to_string(i));
    if (i < waits) co_await engine::nextFrame();
  }
}

engine::Routine timed(Calls& calls, float seconds) {
  calls.push_back("before");
  co_await engine::waitSeconds(seconds);
  calls.push_back("after");
}

struct Routines : testing::Test {
  Calls calls;  // outlives the world, whose end calls onDestroy
  engine::World world;
  Probe& owner = world.create("owner").addComponent<Probe>(calls, "owner");
  // One physics step per tick keeps the expected logs short. The first tick gets the owner's
  // create and start out of the way, and clearing the log hides them from the tests.
  void SetUp() override {
    world.time().fixedDeltaTime = kFrame;
    world.tick(kFrame);
    calls.clear();
  }
  // Ticks until the entry is in the log and returns how many ticks that took, or -1 past the
  // limit. The log is not cleared here, so an entry left from before would count as found on the
  // first tick.
  int framesUntil(const std::string& entry, int limit = 40) {
    for (int i = 1; i <= limit; ++i) {
      world.tick(kFrame);
      if (std::find(calls.begin(), calls.end(), entry) != calls.end()) return i;
    }
    return -1;
  }
};

TEST_F(Routines, RunToTheFirstWaitAtOnceThenOncePerFrameInStartOrder) {
  owner.startRoutine(counted(calls, "r", 2));
  owner.startRoutine(counted(calls, "s", 1));
  EXPECT_EQ(calls, Calls({"r.0", "s.0"}));
  world.tick(kFrame);
  world.tick(kFrame);
  world.tick(kFrame);
  // r resumes before s because it was started first. s has no wait left after s.1, so the third
  // tick brings neither of them.
  EXPECT_EQ(calls, Calls({"r.0", "s.0", "owner.physics", "owner.frame", "r.1", "s.1", "owner.physics", "owner.frame",
                          "r.2", "owner.physics", "owner.frame"}));
  EXPECT_EQ(world.runningRoutines(), 0u);
}

TEST_F(Routines, OneStartedDuringAFrameResumesInTheNextFrame) {
  // From the start step, a physics step, the frame step and a delayed call of the same frame.
  struct Case {
    const char* where;
    std::function<void()> Probe::*hook;
  };
  const Case cases[] = {{"start", &Probe::atStart},
                        {"physics", &Probe::atPhysics},
                        {"frame", &Probe::atFrame},
                        {"delayed call", &Probe::atPing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Calls log;
    engine::World w;
    auto& p = w.create("p").addComponent<Probe>(log, "p");
    p.*c.hook = [&] {
      p.startRoutine(counted(log, "r", 1));
      p.*c.hook = nullptr;
    };
    // Made in each case, but only the delayed call case has an action in atPing; in the others
    // this just logs p.Ping.
    p.invoke("Ping", 0.0f);
    w.tick(1.0f / 60.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.0"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.1"), 0);
    w.tick(1.0f / 60.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.1"), 1);
  }
}

TEST_F(Routines, WaitSecondsCountsGameTime) {
  struct Case {
    float seconds;
    float timeScale;
    int frames;  // frames after the start until it resumes
  };
  // Even a wait of 0 takes one frame. 0.31 s is not over after three frames of 0.1 s, so it takes
  // four. At half speed a frame adds 0.05 s, so 0.2 s takes four as well.
  const Case cases[] = {{0.0f, 1.0f, 1}, {0.1f, 1.0f, 1}, {0.3f, 1.0f, 3}, {0.31f, 1.0f, 4}, {0.2f, 0.5f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at time scale " << c.timeScale);
    calls.clear();
    world.time().timeScale = c.timeScale;
    owner.startRoutine(timed(calls, c.seconds));
    EXPECT_EQ(framesUntil("after"), c.frames);
  }
}

TEST_F(Routines, EndWhenHiddenDestroyedOrStopped) {
  auto& other = world.create("other").addComponent<Probe>(calls, "other");
  world.tick(kFrame);
  calls.clear();

  owner.startRoutine(counted(calls, "hidden", 5));
  uint64_t stopped = other.startRoutine(counted(calls, "stopped", 5));
  other.startRoutine(counted(calls, "kept", 5));
  // Hiding ends the owner's routine for good: after the object is shown again its hooks run, but
  // hidden.1 does not appear.
  owner.gameObject().setActive(false);
  other.stopRoutine(stopped);
  world.tick(kFrame);
  owner.gameObject().setActive(true);
  world.tick(kFrame);
  EXPECT_EQ(calls, Calls({"hidden.0", "stopped.0", "kept.0", "other.physics", "other.frame", "kept.1", "owner.physics",
                          "other.physics", "owner.frame", "other.frame", "kept.2"}));
  EXPECT_EQ(world.runningRoutines(), 1u);

  world.destroy(other.gameObject());
  world.tick(kFrame);
  EXPECT_EQ(world.runningRoutines(), 0u);
}

TEST_F(Routines, ARoutineThatStopsItsOwnersRoutinesEndsAtItsNextWait) {
  // The probe and the log come in as parameters because a coroutine keeps its parameters in its
  // own frame, while captures stay behind in the lambda object.
  auto selfStopping = [](Probe& p, Calls& calls) -> engine::Routine {
    calls.push_back("a");
    co_await engine::nextFrame();
    // This also stops the sibling, which was started later and so has not yet had its turn in this
    // frame.
    p.stopRoutines();
    calls.push_back("b");  // the rest of this run still happens
    co_await engine::nextFrame();
    calls.push_back("never");
  };
  owner.startRoutine(selfStopping(owner, calls));
  owner.startRoutine(counted(calls, "sibling", 3));
  world.tick(kFrame);
  world.tick(kFrame);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "never"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "b"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sibling.1"), 0) << "stopped before its turn in that frame";
  EXPECT_EQ(world.runningRoutines(), 0u);
}

TEST_F(Routines, RoutinesStartedByRunningRoutinesWaitForTheNextFrame) {
  auto spawner = [](Probe& p, Calls& calls) -> engine::Routine {
    co_await engine::nextFrame();
    // Forty starts while the world is stepping its routines. Each child logs its .0 inside
    // startRoutine, so that shows in this tick and the .1 only in the next.
    for (int i = 0; i < 40; ++i) p.startRoutine(counted(calls, "child" + std::to_string(i), 1));
  };
  owner.startRoutine(spawner(owner, calls));
  world.tick(kFrame);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child39.0"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child0.1"), 0);
  world.tick(kFrame);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child39.1"), 1);
}

TEST_F(Routines, CannotStartOnAHiddenObjectAndSaysSo) {
  std::string warned;
  world.log().setStderr(false);
  world.log().addListener([&](engine::LogLevel, std::string_view line) { warned = line; });
  owner.gameObject().setActive(false);
  // An id of 0 means not started, and the body has not run even as far as its first wait.
  EXPECT_EQ(owner.startRoutine(counted(calls, "r", 1)), 0u);
  EXPECT_TRUE(calls.empty());
  EXPECT_NE(warned.find("Probe on \"owner\" cannot start a routine"), std::string::npos) << warned;
}

TEST_F(Routines, AnExceptionLeavesTheFrameAndEndsTheRoutine) {
  auto throwing = []() -> engine::Routine {
    co_await engine::nextFrame();
    throw std::runtime_error("broken routine");
  };
  owner.startRoutine(throwing());
  // The exception comes out of tick itself. The next tick must run normally, with the broken
  // routine gone.
  EXPECT_THROW(world.tick(kFrame), std::runtime_error);
  world.tick(kFrame);
  EXPECT_EQ(world.runningRoutines(), 0u);
}

}  // namespace
