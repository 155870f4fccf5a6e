/*
 * Components ask for a message by name after a delay, and the world delivers it during a later
 * part of a tick. Probes write each call they get into a shared log, so order and absence can both
 * be read from one list. Hooks such as atPing and atStart run code inside those calls, which lets
 * a test request or cancel in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

using enginetest::countOf;
using enginetest::Probe;
using Calls = Probe::Calls;

namespace {

struct DelayedCalls : testing::Test {
  Calls calls;  // outlives the world, whose end calls onDestroy
  engine::World world;
  // The world owns both probes. Creating a before b puts a first in the logged physics and frame
  // steps.
  Probe& a = world.create("a").addComponent<Probe>(calls, "a");
  Probe& b = world.create("b").addComponent<Probe>(calls, "b");
  void SetUp() override {
    world.time().fixedDeltaTime = 0.1f;
    // A tick of no length gets the start step over with without moving game time; clearing the log
    // then leaves only what a test causes.
    world.tick(0.0f);
    calls.clear();
  }
};

TEST_F(DelayedCalls, RunInDueOrderThenRequestOrder) {
  a.invoke("Ping", 0.1f);
  b.invoke("Ping", 0.1f);
  a.invoke("Pong", 0.05f);
  b.invoke("Pong", 0.1f);
  // 0.2 seconds hold two physics steps of 0.1. Delayed calls come after the frame step: Pong at
  // 0.05 first, then the three due at 0.1 in the order they were requested.
  world.tick(0.2f);
  EXPECT_EQ(calls, Calls({"a.physics", "b.physics", "a.physics", "b.physics", "a.frame", "b.frame", "a.Pong", "a.Ping",
                          "b.Ping", "b.Pong"}));
}

TEST_F(DelayedCalls, RepeatedRequestsAddAndCancelByNameRemovesAll) {
  a.invoke("Ping", 0.1f);
  a.invoke("Ping", 0.2f);
  a.invoke("Pong", 0.1f);
  b.invoke("Ping", 0.1f);
  EXPECT_EQ(world.pendingDelayedCalls(), 4u);
  EXPECT_TRUE(a.isInvoking("Ping"));
  a.cancelInvoke("Ping");
  EXPECT_FALSE(a.isInvoking("Ping"));
  EXPECT_TRUE(a.isInvoking("Pong"));
  EXPECT_TRUE(b.isInvoking("Ping")) << "another component's calls stay";
  // Goes past both 0.1 and 0.2, so either cancelled Ping would show up here had it stayed.
  world.tick(0.25f);
  EXPECT_EQ(countOf(calls, "a.Ping"), 0);
  EXPECT_EQ(countOf(calls, "a.Pong"), 1);
  EXPECT_EQ(countOf(calls, "b.Ping"), 1);
  EXPECT_FALSE(a.isInvoking("Pong")) << "a call that ran waits no more";
  EXPECT_FALSE(b.isInvoking("Ping"));

  a.invoke("Ping", 0.1f);
  a.invoke("Pong", 0.1f);
  a.cancelInvoke();
  EXPECT_EQ(world.pendingDelayedCalls(), 0u);
  EXPECT_FALSE(a.isInvoking("Ping"));
  EXPECT_FALSE(a.isInvoking("Pong"));
}

// Requested in the start step of frame 1; the table gives the frame of the call.
TEST(DelayedCallTiming, RunsInTheFirstFrameThatReachesItsDueTime) {
  struct Case {
    const char* what;
    float delay;
    float frameTime;
    float timeScale;
    uint64_t frame;
  };
  // Frame 1 makes the request, so a delay of n frames lands in frame n + 1; at half speed a frame
  // adds 0.05, and 0.1 takes two. The 0.3 case needs care with rounding: three times 0.1f summed
  // in double is 0.3000000045, below 0.3f at 0.3000000119, yet the third frame must count.
  const Case cases[] = {
      {"no delay: this frame", 0.0f, 0.1f, 1.0f, 1},
      {"one frame", 0.1f, 0.1f, 1.0f, 2},
      {"three float frames add up to exactly the delay", 0.3f, 0.1f, 1.0f, 4},
      {"a little more waits a frame more", 0.31f, 0.1f, 1.0f, 5},
      {"a little less is met by the same frame", 0.29f, 0.1f, 1.0f, 4},
      {"slow motion doubles it", 0.1f, 0.1f, 0.5f, 3},
      {"negative means now", -1.0f, 0.1f, 1.0f, 1},
      {"not-a-number means now", std::nanf(""), 0.1f, 1.0f, 1},
      {"sixtieths add up to one second", 1.0f, 1.0f / 60.0f, 1.0f, 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calls calls;
    engine::World world;
    world.time().timeScale = c.timeScale;
    auto& p = world.create("p").addComponent<Probe>(calls, "p");
    // Set before the first tick, since that is the tick that runs the start step.
    p.atStart = [&] { p.invoke("Ping", c.delay); };
    uint64_t calledIn = 0;
    p.atPing = [&] { calledIn = world.time().frameCount; };
    // Zero means not called yet, as the expected frames count from 1. The limit of 70 leaves room
    // for the longest case, 61, and ends the loop if the call never comes.
    for (int i = 0; i < 70 && calledIn == 0; ++i) world.tick(c.frameTime);
    EXPECT_EQ(calledIn, c.frame);
  }
}

TEST_F(DelayedCalls, ACallForNowMadeByADelayedCallRunsNextFrame) {
  // Pong is due at once, but waits a frame, so a call that keeps requesting itself with no delay
  // cannot hold up the tick forever.
  a.atPing = [&] { a.invoke("Pong", 0.0f); };
  a.invoke("Ping", 0.0f);
  world.tick(0.0f);
  EXPECT_EQ(countOf(calls, "a.Ping"), 1);
  EXPECT_EQ(countOf(calls, "a.Pong"), 0);
  world.tick(0.0f);
  EXPECT_EQ(countOf(calls, "a.Pong"), 1);
}

TEST_F(DelayedCalls, ACallCancelledByAnEarlierOneOfTheSameFrameDoesNotRun) {
  // Both calls are already due when a.Ping runs, so a cancel has to reach calls waiting their turn
  // in the same frame.
  a.atPing = [&] { b.cancelInvoke("Ping"); };
  a.invoke("Ping", 0.1f);
  b.invoke("Ping", 0.1f);
  world.tick(0.1f);
  EXPECT_EQ(countOf(calls, "a.Ping"), 1);
  EXPECT_EQ(countOf(calls, "b.Ping"), 0);
}

TEST_F(DelayedCalls, RunOnHiddenAndDisabledComponentsButEndWithTheObject) {
  a.invoke("Ping", 0.1f);
  a.gameObject().setActive(false);
  b.invoke("Ping", 0.1f);
  b.enabled = false;
  world.tick(0.1f);
  // The log has no physics or frame entries, which shows both probes really were off while their
  // delayed calls still ran.
  EXPECT_EQ(calls, Calls({"a.Ping", "b.Ping"}));

  calls.clear();
  a.invoke("Ping", 0.1f);
  // A request made while the object is being destroyed ends with it too.
  a.atDestroy = [&] { a.invoke("Pong", 0.0f); };
  world.destroy(a.gameObject());
  world.tick(0.0f);
  EXPECT_EQ(world.pendingDelayedCalls(), 0u);
  // Long enough for the Ping at 0.1 to come due, had it outlived its object.
  world.tick(0.2f);
  EXPECT_EQ(calls, Calls({"a.destroy"}));
}

TEST_F(DelayedCalls, UnknownOrArgumentTakingMessagesAreRefusedByName) {
  struct Case {
    const char* message;
    const char* mentions;
  };
  for (const Case& c : {Case{"Nope", "Probe has no message \"Nope\""}, Case{"Scaled", "Probe::Scaled takes an argument"}}) {
    try {
      // No tick follows, so the refusal has to come from the request itself and not from the
      // moment the call would be due.
      a.invoke(c.message, 1.0f);
      ADD_FAILURE() << c.message << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  // A refused request must leave nothing queued behind.
  EXPECT_EQ(world.pendingDelayedCalls(), 0u);
}

}  // namespace
