// Stepping the playground controller: events, playback speed, triggers, curves, root motion
// and the state snapshot.
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimController.h"
#include "engine/core/MathUtil.h"
#include "tests/engine/anim/Actor.h"
#include "tests/engine/anim/TempFolder.h"

namespace anim_test {
namespace {

// ---------------------------------------------------------------- events

struct EventCase {
  const char* name;
  float y;             // locomotion forward (1 walks: Footstep 0 at t=0 and 1 at t=0.5 of each 1 s lap)
  int punchAtFrame;    // frame before which the Punch trigger is set; -1 for none
  float dt;
  int frames;
  // The begin count also serves as the expected count of Impact, which lies inside the same punch.
  int begin, done, footstep0, footstep1;  // expected counts
};

// Punch: one-shot 0.6 s, Begin at 0, Impact at 0.25, Done exactly at its end; its exit at 0.9
// fades back over 0.12 s, so Done fires inside that cross-fade.
const EventCase kEventCases[] = {
    {"PunchStartAndEnd60fps", 0.0f, 0, 1.0f / 60.0f, 90, 1, 1, 0, 0},
    {"PunchEndLandsExactlyOnAFrame", 0.0f, 0, 0.05f, 30, 1, 1, 0, 0},
    {"PunchWithUnevenFrames", 0.0f, 0, 0.6f / 7.0f, 20, 1, 1, 0, 0},
    {"LoopEventAtZeroEveryLap", 1.0f, -1, 1.0f / 60.0f, 135, 0, 0, 3, 2},    // 2.25 s: 0, 1, 2 and 0.5, 1.5
    {"LoopWrapInsideOneFrame", 1.0f, -1, 0.24f, 5, 0, 0, 2, 1},              // 0.96 -> 1.2 spans the wrap
    {"LoopEventLandingOnTheWrap", 1.0f, -1, 0.25f, 8, 0, 0, 3, 2},          // frames end on 1.0 and 2.0
    // Fades 0.45-0.55 s (spanning step 1) and 0.99-1.11 s (punch's Done; locomotion re-enters at step 0).
    {"CrossFadePlaysBothClipsEvents", 1.0f, 27, 1.0f / 60.0f, 66, 1, 1, 2, 1},
};

class EventFiring : public ::testing::TestWithParam<EventCase> {};

// Steps an actor with a fixed frame time and compares totals, so both a skipped event and one
// fired twice at a frame boundary, a loop's wrap or a fade show up.
TEST_P(EventFiring, EachEventFiresOncePerPass) {
  const EventCase& c = GetParam();
  Actor a;
  a.animator->setFloat("Y", c.y);
  for (int f = 0; f < c.frames; ++f) {
    // Set before the tick, the trigger is there for that frame's transitions. With 27 at 60 frames
    // a second, frames 0 to 26 have run, so the punch starts after 0.45 s of walking.
    if (f == c.punchAtFrame) a.animator->setTrigger("Punch");
    a.frame(c.dt);
  }
  EXPECT_EQ(a.recorder->count("Begin"), c.begin);
  EXPECT_EQ(a.recorder->count("Impact"), c.begin);
  EXPECT_EQ(a.recorder->count("Done"), c.done);
  EXPECT_EQ(a.recorder->count("Footstep", 0), c.footstep0);
  EXPECT_EQ(a.recorder->count("Footstep", 1), c.footstep1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventFiring, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Plays a punch to its end, then a hit, and reads the recorded list as one sequence.
TEST(EventFiring, CarriesItsArgumentAndFiresInClipOrder) {
  Actor a;
  a.animator->setTrigger("Punch");
  // One second outlasts the 0.6 s punch and its fade, so the hit's event cannot mix with the
  // punch's.
  a.run(1.0f, 1.0f / 60.0f);
  a.animator->setTrigger("Hit");
  a.run(0.3f, 1.0f / 60.0f);
  std::vector<std::string> order;
  for (const auto& call : a.recorder->calls) order.push_back(call.message);
  EXPECT_EQ(order, (std::vector<std::string>{"Begin", "Impact", "Done", "Hurt"}));
  EXPECT_FLOAT_EQ(a.recorder->calls[1].arg.f, 5.0f);
  EXPECT_EQ(a.recorder->calls[3].arg.s, "head");
}

// After 0.4 s of walking only the step at 0 has fired; the next is due at 0.5 s. Two more seconds
// of frames at time scale 0 must neither reach it nor move the clip.
TEST(EventFiring, PausedWorldFiresNothingFurther) {
  Actor a;
  a.animator->setFloat("Y", 1.0f);
  a.run(0.4f, 0.1f);
  ASSERT_EQ(a.recorder->count("Footstep"), 1);
  a.world.time().timeScale = 0.0f;
  a.run(2.0f, 0.1f);
  EXPECT_EQ(a.recorder->count("Footstep"), 1);
  EXPECT_NEAR(a.animator->currentState().normalizedTime, 0.4f, 1e-5f);
}

// ---------------------------------------------------------------- playback speed

class PlaybackSpeed : public ::testing::TestWithParam<float> {};

TEST_P(PlaybackSpeed, StretchesTheClipByItsInverse) {
  const float speed = GetParam();
  Actor a;
  a.animator->speed = speed;
  a.animator->setTrigger("Hit");  // any-state, no fade: the 0.4 s hit clip plays from the next frame
  const float dt = 1.0f / 120.0f;
  a.frame(dt);
  ASSERT_TRUE(a.animator->currentState().isName("Hit"));
  // The frame that took the trigger already played part of the clip, so it counts as the first.
  int frames = 1;
  // Leaving the state ends the count too, in case its exit comes before a reading of 1 is seen.
  // The frame limit keeps a stuck clip from hanging the test.
  while (a.animator->currentState().isName("Hit") && a.animator->currentState().normalizedTime < 1.0f && frames < 1000) {
    a.frame(dt);
    ++frames;
  }
  const float expected = 0.4f / speed;
  EXPECT_GE(frames * dt, expected - 1e-4f);
  // The end can be noticed at most one frame late, hence the upper bound of one dt, with a little
  // room for rounding.
  EXPECT_LT(frames * dt, expected + dt + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlaybackSpeed, ::testing::Values(0.65f, 0.7f, 0.9f, 1.0f, 1.2f));

TEST(PlaybackSpeed, ZeroHoldsTheStateAndNegativeCountsAsZero) {
  // Both speeds must leave the clip where 0.3 s of walking put it; a negative one would otherwise
  // run it backwards.
  for (float s : {0.0f, -1.0f}) {
    Actor a;
    a.animator->setFloat("Y", 1.0f);
    a.run(0.3f, 0.1f);
    a.animator->speed = s;
    a.run(1.0f, 0.1f);
    EXPECT_NEAR(a.animator->currentState().normalizedTime, 0.3f, 1e-5f) << "speed " << s;
  }
}

// ---------------------------------------------------------------- triggers and transitions

TEST(Transitions, ATriggerIsConsumedByTheTransitionThatTakesIt) {
  Actor a;
  a.frame(0.01f);
  a.animator->setTrigger("Punch");
  a.frame(0.01f);
  // During a cross-fade the state being left is still the current one, and the state being entered
  // shows only as the next.
  auto s = a.animator->currentState();
  EXPECT_TRUE(s.isName("Locomotion"));
  EXPECT_TRUE(s.inTransition);
  EXPECT_EQ(s.nextName, "Punch");
  EXPECT_FALSE(a.animator->getBool("Punch"));
  // 0.2 s is past the 0.1 s fade in, so the punch has become the current state.
  a.run(0.2f, 0.01f);
  EXPECT_TRUE(a.animator->currentState().isName("Punch"));
  // The punch is left at 0.9 * 0.6 = 0.54 s and fades out over 0.12 s, so another second is ample
  // for the return.
  a.run(1.0f, 0.01f);
  EXPECT_TRUE(a.animator->currentState().isName("Locomotion"));
  EXPECT_EQ(a.recorder->count("Begin"), 1) << "one trigger, one punch";
}

// Compares three ways of asking for the current state, by name, by handle and through the
// snapshot, on each frame of a punch and its two fades.
TEST(Transitions, TheStateTestsAgreeWithTheSnapshotThroughAPunch) {
  Actor a;
  a.frame(0.01f);
  a.animator->setTrigger("Punch");
  // The empty and the unknown name are asked on purpose: with a controller set, getting a handle
  // for them must not throw, and the answer must still agree with the snapshot.
  const char* names[] = {"Locomotion", "Punch", "", "NoSuchState"};
  engine::Animator::State handles[4];
  for (int n = 0; n < 4; ++n) handles[n] = a.animator->state(names[n]);
  // 120 frames of 10 ms cover 1.2 s, well past the end of the fade back at about 0.66 s.
  for (int i = 0; i < 120; ++i) {
    a.frame(0.01f);
    const auto s = a.animator->currentState();
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(a.animator->isInState(names[n]), s.isName(names[n])) << names[n] << " at frame " << i;
      EXPECT_EQ(a.animator->isInState(handles[n]), s.isName(names[n])) << names[n] << " by handle at frame " << i;
    }
  }
  // With no controller the current state's name is empty, so asking for the empty name is true.
  // Handles found earlier no longer hold, and using one throws instead of answering false.
  a.animator->setController(nullptr);
  EXPECT_TRUE(a.animator->isInState(""));
  EXPECT_FALSE(a.animator->isInState("Locomotion"));
  EXPECT_THROW((void)a.animator->isInState(handles[0]), std::invalid_argument) << "found under the old controller";
  // Refreshing looks the name up again under the present controller, after which the handle may be
  // asked; an empty handle that was never found throws.
  EXPECT_FALSE(a.animator->isInState(a.animator->refresh(handles[0], "Locomotion")));
  EXPECT_THROW((void)a.animator->isInState(engine::Animator::State{}), std::invalid_argument);
}

TEST(Transitions, ATriggerNothingTakesStaysSetUntilTakenOrReset) {
  Actor a;
  a.animator->setTrigger("Punch");
  a.run(0.2f, 0.01f);
  ASSERT_TRUE(a.animator->currentState().isName("Punch"));
  a.animator->setTrigger("Punch");  // the punch state has no way out on Punch: it waits
  // This brings the punch to about 0.5 s, still short of its exit at 0.54 s, so the second trigger
  // must be waiting.
  a.run(0.3f, 0.01f);
  EXPECT_TRUE(a.animator->getBool("Punch"));
  a.run(0.8f, 0.01f);  // back in locomotion, which takes it: a second punch
  EXPECT_EQ(a.recorder->count("Begin"), 2);
  EXPECT_FALSE(a.animator->getBool("Punch"));

  Actor b;
  b.animator->setTrigger("Hit");
  // Transitions are looked at during a tick, so a trigger set and reset between two ticks leaves
  // no trace.
  b.animator->resetTrigger("Hit");
  b.run(0.2f, 0.01f);
  EXPECT_TRUE(b.animator->currentState().isName("Locomotion"));
}

TEST(Transitions, AnyStateTransitionDoesNotRestartItsOwnState) {
  Actor a;
  a.animator->setTrigger("Hit");
  a.run(0.1f, 0.01f);
  ASSERT_TRUE(a.animator->currentState().isName("Hit"));
  a.animator->setTrigger("Hit");
  a.run(0.2f, 0.01f);
  EXPECT_TRUE(a.animator->currentState().isName("Hit"));
  // The hit has played 0.1 + 0.2 = 0.3 s of its 0.4 s, which reads 0.75. A restart at the second
  // trigger would read about 0.5, far outside the tolerance.
  EXPECT_NEAR(a.animator->currentState().normalizedTime, 0.3f / 0.4f, 0.03f) << "kept playing, not restarted";
  EXPECT_EQ(a.recorder->count("Hurt"), 1);
}

TEST(Transitions, AllConditionsMustHold) {
  struct Case {
    bool guard;
    int mode;
    const char* state;
  };
  // The first two rows each meet one of the two conditions and must stay in locomotion; the third
  // meets both.
  for (const Case& c : {Case{true, 0, "Locomotion"}, Case{false, 1, "Locomotion"}, Case{true, 1, "Guard"}}) {
    Actor a;
    a.animator->setBool("Guard", c.guard);
    a.animator->setInt("Mode", c.mode);
    a.run(0.3f, 0.01f);
    EXPECT_TRUE(a.animator->currentState().isName(c.state)) << c.guard << " " << c.mode;
  }
}

// Separates two kinds of exit time. One below 1 comes round again in each lap, while one above 1
// counts laps from the state's entry and stays met once passed.
TEST(Transitions, ExitTimeOfALoopIsMetOncePerLapAsPlaybackPassesIt) {
  TempFolder dir;
  dir.write("lap.clip.json", R"({"skeleton": "humanoid", "length": 1, "loop": true})");
  dir.write("exit.controller.json", R"({"skeleton": "humanoid", "defaultState": "A",
    "parameters": [{"name": "On", "type": "bool"}, {"name": "Late", "type": "bool"}],
    "states": [
      {"name": "A", "clip": "lap", "transitions": [
        {"to": "B", "conditions": [{"parameter": "On", "mode": "true"}], "hasExitTime": true, "exitTime": 0.5},
        {"to": "B", "conditions": [{"parameter": "Late", "mode": "true"}], "hasExitTime": true, "exitTime": 1.5}]},
      {"name": "B", "clip": "lap"}]})");
  // These clips have no events, so the library needs no message table.
  engine::AnimLibrary lib({});
  lib.loadFolder(assetsDir() + "/anim");
  lib.loadFolder(dir.path());
  struct Case {
    const char* parameter;
    float setAt;     // seconds
    float leavesAt;  // seconds, to within a frame
  };
  // On set at 0.7 s has missed the exit at 0.5 and waits for the same point of the next lap, 1.5
  // s. Late set at 2.2 s leaves at once, since its 1.5 laps have already gone by.
  for (const Case& c : {Case{"On", 0.0f, 0.5f}, Case{"On", 0.3f, 0.5f}, Case{"On", 0.7f, 1.5f}, Case{"On", 1.49f, 1.5f},
                        Case{"Late", 0.0f, 1.5f}, Case{"Late", 2.2f, 2.2f}}) {
    engine::World w;
    engine::Animator& anim = w.create("looper").addComponent<engine::Animator>();
    anim.setController(&lib.requireController("exit"));
    const float dt = 0.01f;
    // A negative value means the state has not been left yet. If it never is, the value stays -1
    // and fails the comparison below.
    float t = 0.0f, left = -1.0f;
    for (int f = 0; f < 400 && left < 0.0f; ++f) {
      // The small margin absorbs the rounding of a time summed from steps of 0.01; without it the
      // flag could be set one frame late.
      if (t >= c.setAt - 1e-4f) anim.setBool(c.parameter, true);
      w.tick(dt);
      t += dt;
      if (anim.currentState().isName("B")) left = t;
    }
    // Two frames of leeway, plus a little for rounding: one for the frame that sets the flag and
    // one for the frame that passes the exit time.
    EXPECT_NEAR(left, c.leavesAt, 0.0201f) << c.parameter << " set at " << c.setAt;
  }
}

TEST(Transitions, ARunOpeningWithOneConditionIsPassedOverOnlyWhenThatConditionFails) {
  // B and C open with the same flag: C must still be tried when B fails further on, and D must
  // be reached when the shared flag is off.
  TempFolder dir;
  dir.write("hold.clip.json", R"({"skeleton": "humanoid", "length": 1, "loop": true})");
  dir.write("run.controller.json", R"({"skeleton": "humanoid", "defaultState": "A",
    "parameters": [{"name": "On", "type": "bool"}, {"name": "Other", "type": "bool"}, {"name": "X", "type": "float"}],
    "states": [
      {"name": "A", "clip": "hold", "transitions": [
        {"to": "B", "conditions": [{"parameter": "On", "mode": "true"}, {"parameter": "X", "mode": "greater", "value": 5}]},
        {"to": "C", "conditions": [{"parameter": "On", "mode": "true"}, {"parameter": "X", "mode": "less", "value": 5}]},
        {"to": "D", "conditions": [{"parameter": "Other", "mode": "true"}]}]},
      {"name": "B", "clip": "hold"}, {"name": "C", "clip": "hold"}, {"name": "D", "clip": "hold"}]})");
  engine::AnimLibrary lib({});
  lib.loadFolder(assetsDir() + "/anim");
  lib.loadFolder(dir.path());
  struct Case {
    bool on, other;
    float x;
    const char* state;
  };
  // At X = 5 both comparisons are strict and fail, so the third row falls through B and C to D. In
  // the fourth row X alone would suit C, but the shared flag is off, so C must be passed over as
  // well.
  for (const Case& c : {Case{true, false, 7.0f, "B"}, Case{true, false, 2.0f, "C"}, Case{true, true, 5.0f, "D"},
                        Case{false, true, 2.0f, "D"}, Case{false, false, 2.0f, "A"}}) {
    engine::World w;
    engine::Animator& anim = w.create("runner").addComponent<engine::Animator>();
    anim.setController(&lib.requireController("run"));
    anim.setBool("On", c.on);
    anim.setBool("Other", c.other);
    anim.setFloat("X", c.x);
    // The transitions give no duration, so a single tick is enough to arrive in the new state.
    w.tick(0.01f);
    EXPECT_TRUE(anim.currentState().isName(c.state)) << c.on << " " << c.other << " " << c.x << " wants " << c.state;
  }
}

// Compares the wrapped time with the remainder computed by fmod, bit for bit, so that a faster way
// of wrapping cannot drift from it.
TEST(ClipTime, ALoopWrapsToTheRemainderOfItsLengthAtEveryLap) {
  TempFolder dir;
  dir.write("odd.clip.json", R"({"skeleton": "humanoid", "length": 0.7, "loop": true})");
  engine::AnimLibrary lib({});
  lib.loadFolder(assetsDir() + "/anim");
  lib.loadFolder(dir.path());
  const engine::AnimClip& clip = lib.requireClip("odd");
  const double L = clip.length();
  // The times sit just below, on and beyond the ends of laps, where a wrap is easiest to get
  // wrong: 1.1 must give about 0.4, exactly two lengths must give 0, and the last one lies more
  // than a million laps out.
  for (double t : {0.3, std::nextafter(L, 0.0), L, 1.1, std::nextafter(2.0 * L, 0.0), 2.0 * L, 2.3, 70.05, 1e6 + 0.1}) {
    const float want = static_cast<float>(std::fmod(t, L));
    // Comparing bits also tells 0 from -0, which an ordinary comparison treats as equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(clip.clipTime(t)), std::bit_cast<uint32_t>(want)) << t;
  }
  // A time before the start is held at 0 and not wrapped back from the end.
  EXPECT_EQ(clip.clipTime(-1.0), 0.0f);
}

TEST(Transitions, SpeedParameterScalesTheState) {
  Actor a;
  // Tempo multiplies the speed of the punch state, separately from the animator's own speed.
  a.animator->setFloat("Tempo", 2.0f);
  a.animator->setTrigger("Punch");
  a.run(0.15f, 0.01f);
  // 0.15 s at twice the speed: 0.3 s of the 0.6 s punch.
  EXPECT_NEAR(a.animator->currentState().normalizedTime, 0.5f, 0.02f);
}

// A misspelt name must fail loudly, with both the parameter and the controller in the message, and
// not create or ignore a value.
TEST(Parameters, WrongNameOrKindThrowsNamingIt) {
  Actor a;
  try {
    a.animator->setFloat("Speeed", 1.0f);
    FAIL() << "no throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Speeed"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("playground"), std::string::npos);
  }
  // These names exist but are of another kind: Guard is a bool and X a float. Asking whether a
  // parameter exists is the one query here that takes an unknown name without throwing.
  EXPECT_THROW(a.animator->setFloat("Guard", 1.0f), std::invalid_argument);
  EXPECT_THROW(a.animator->setTrigger("Guard"), std::invalid_argument);
  EXPECT_THROW((void)a.animator->getInt("X"), std::invalid_argument);
  EXPECT_FALSE(a.animator->hasParameter("Speeed"));
  EXPECT_TRUE(a.animator->hasParameter("Mode"));
}

// Reuses one string's storage for several names. A lookup that remembered names by address would
// write to X at the second call.
TEST(Parameters, ANameIsItsTextNotWhereTheTextLies) {
  Actor a;
  std::string name = "X";
  a.animator->setFloat(name, 0.25f);
  name[0] = 'Y';  // the same address and length, other text
  a.animator->setFloat(name, 0.75f);
  EXPECT_EQ(a.animator->getFloat("X"), 0.25f);
  EXPECT_EQ(a.animator->getFloat("Y"), 0.75f);
  name = "Mode";
  (void)a.animator->getInt(name);
  name = "Punch";  // a trigger, read back as a bool but not set as a float, wherever it lies
  EXPECT_FALSE(a.animator->getBool(name));
  EXPECT_THROW(a.animator->setFloat(name, 1.0f), std::invalid_argument);
}

// Checks that handle and name reach the same value in both directions, that a handle keeps the
// rules on kinds, and that setting a controller ends its validity.
TEST(Parameters, AFoundParameterIsTheNamedOneUntilTheControllerChanges) {
  Actor a;
  const engine::Animator::Parameter x = a.animator->parameter("X"), guard = a.animator->parameter("Guard"),
                                    punch = a.animator->parameter("Punch");
  a.animator->setFloat(x, 0.5f);
  EXPECT_EQ(a.animator->getFloat("X"), 0.5f);
  a.animator->setFloat("X", -0.25f);
  EXPECT_EQ(a.animator->getFloat(x), -0.25f);
  a.animator->setBool(guard, true);
  EXPECT_TRUE(a.animator->getBool("Guard"));
  a.animator->setTrigger("Punch");
  EXPECT_TRUE(a.animator->getBool(punch));  // a trigger reads as a bool, as by name
  // Used as another kind, or a trigger set as a bool: thrown, naming the parameter.
  EXPECT_THROW((void)a.animator->getBool(x), std::invalid_argument);
  EXPECT_THROW(a.animator->setBool(punch, true), std::invalid_argument);
  try {
    a.animator->setFloat(guard, 1.0f);
    FAIL() << "no throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Guard"), std::string::npos);
  }
  EXPECT_THROW((void)a.animator->parameter("Speeed"), std::invalid_argument);
  // A default-made handle was never found on an animator, so using it throws.
  EXPECT_THROW((void)a.animator->getFloat(engine::Animator::Parameter{}), std::invalid_argument);

  // The same controller set again resets the values and makes the handle stale.
  EXPECT_TRUE(a.animator->isCurrent(x));
  // Setting a controller starts the parameters afresh even when it is the one in use: X falls from
  // -0.25 to its default 0, and holders of handles must look them up again.
  a.animator->setController(a.animator->controller());
  EXPECT_FALSE(a.animator->isCurrent(x));
  EXPECT_THROW(a.animator->setFloat(x, 1.0f), std::invalid_argument);
  EXPECT_EQ(a.animator->getFloat("X"), 0.0f);
  // With no controller there is nothing to look up, so the stale handle and the plain name both
  // throw.
  a.animator->setController(nullptr);
  EXPECT_THROW((void)a.animator->getFloat(x), std::invalid_argument);
  EXPECT_THROW((void)a.animator->parameter("X"), std::invalid_argument);
}

// One fighter keeps handles to the other's animator: the same controller on two animators
// still gives handles that hold only where they were found.
TEST(Parameters, AHandleHoldsOnlyOnTheAnimatorItWasFoundOn) {
  Actor a, b;
  engine::Animator::Parameter mode = a.animator->parameter("Mode"), hit = a.animator->parameter("Hit");
  EXPECT_FALSE(b.animator->isCurrent(mode));
  EXPECT_THROW(b.animator->setInt(mode, 1), std::invalid_argument);
  // Refresh sees that the handle belongs to the other animator, finds the name again on this one
  // and stores the result in the handle itself. From here on the same variable works for b and no
  // longer for a.
  b.animator->setInt(b.animator->refresh(mode, "Mode"), 2);
  b.animator->setTrigger(b.animator->refresh(hit, "Hit"));
  EXPECT_EQ(b.animator->getInt("Mode"), 2);
  // Values belong to the animator although the controller is shared, so the 2 set on b leaves a at
  // 0.
  EXPECT_EQ(a.animator->getInt("Mode"), 0);
  EXPECT_TRUE(b.animator->getBool("Hit"));
  EXPECT_FALSE(a.animator->getBool("Hit"));
  b.animator->resetTrigger(hit);
  EXPECT_FALSE(b.animator->getBool("Hit"));
  EXPECT_FALSE(a.animator->isCurrent(mode)) << "found again on b, the handle no longer holds on a";
  // Asking whether an empty handle is current gives false without throwing, which makes the
  // question usable before a first lookup.
  EXPECT_FALSE(b.animator->isCurrent(engine::Animator::Parameter{}));
}

// ---------------------------------------------------------------- curves

struct CurveCase {
  const char* trigger;
  const char* parameter;
  int frames;     // of 10 ms after the trigger
  float expected;
};

// The curve's value is weighted by its clip's share of the blend. The last row is read after the
// fade in is over, so at 0.45 s it lies halfway between the keys 1 at 0.4 and 0 at 0.5, giving
// 0.5.
const CurveCase kCurveCases[] = {
    // Hit enters at once; Busy falls linearly 1 -> 0 over its 0.4 s.
    {"Hit", "Busy", 5, 1.0f - 0.05f / 0.4f},
    {"Hit", "Busy", 20, 0.5f},
    {"Hit", "Busy", 35, 1.0f - 0.35f / 0.4f},
    // Punch fades in over 0.1 s; Attacking keys 0 at 0, 1 from 0.1 to 0.4, 0 at 0.5. At 0.05 s the
    // punch has half the weight and its curve is 0.5; locomotion counts as the default 0.
    {"Punch", "Attacking", 5, 0.25f},
    {"Punch", "Attacking", 20, 1.0f},
    {"Punch", "Attacking", 45, 0.5f},
};

class CurveDrive : public ::testing::TestWithParam<CurveCase> {};

// The frame that takes the trigger also advances the clip, so n frames of 10 ms read the curve at
// n * 0.01 s.
TEST_P(CurveDrive, ReadsBackAsTheParameter) {
  const CurveCase& c = GetParam();
  Actor a;
  a.animator->setTrigger(c.trigger);
  a.run(c.frames * 0.01f, 0.01f);
  EXPECT_NEAR(a.animator->getFloat(c.parameter), c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveDrive, ::testing::ValuesIn(kCurveCases));

TEST(CurveDrive, AnInterruptedClipHandsItsParameterBackToTheDefault) {
  Actor a;
  a.animator->setTrigger("Punch");
  // At 0.2 s the fade in is finished and the curve is on its level stretch, so the value is
  // exactly 1 before the cut.
  a.run(0.2f, 0.01f);
  ASSERT_FLOAT_EQ(a.animator->getFloat("Attacking"), 1.0f);
  a.animator->setTrigger("Hit");  // cuts in at once; the hit clip has no Attacking curve
  // One frame is enough: a parameter whose curve is no longer played must not keep its last value,
  // or the fighter would seem to be attacking during the hit.
  a.frame(0.01f);
  EXPECT_FLOAT_EQ(a.animator->getFloat("Attacking"), 0.0f);
}

TEST(CurveDrive, BlendTreeChildWithoutTheCurveCountsAsTheDefault) {
  TempFolder dir;
  dir.write("lift.clip.json", R"({"skeleton": "humanoid", "length": 1, "loop": true, "curves": {"Lift": [{"t": 0, "v": 1}]}})");
  dir.write("still.clip.json", R"({"skeleton": "humanoid", "length": 2, "loop": true})");
  // The default of Lift is 0.5 and not 0, so that a child without the curve counted as nothing
  // would give a different result.
  dir.write("mix.controller.json", R"({"skeleton": "humanoid", "defaultState": "Mix",
    "parameters": [{"name": "Lift", "type": "float", "default": 0.5}, {"name": "Blend", "type": "float"}],
    "states": [{"name": "Mix", "blendTree": {"type": "1d", "parameter": "Blend", "children": [
      {"clip": "lift", "threshold": 0}, {"clip": "still", "threshold": 1}]}}]})");
  engine::AnimLibrary lib({});
  lib.loadFolder(assetsDir() + "/anim");
  lib.loadFolder(dir.path());
  engine::World w;
  engine::Animator& anim = w.create("mixer").addComponent<engine::Animator>();
  anim.setController(&lib.requireController("mix"));
  struct Case {
    float blend, lift, length;
  };
  // At blend 0.25 the weights are 0.75 and 0.25: Lift is 0.75 * 1 + 0.25 * 0.5 = 0.875 and the
  // length 0.75 * 1 + 0.25 * 2 = 1.25. A blend of -3 lies below the first threshold and counts as
  // 0.
  for (const Case& c : {Case{0.0f, 1.0f, 1.0f}, Case{0.25f, 0.875f, 1.25f}, Case{1.0f, 0.5f, 2.0f}, Case{-3.0f, 1.0f, 1.0f}}) {
    anim.setFloat("Blend", c.blend);
    w.tick(0.01f);
    EXPECT_FLOAT_EQ(anim.getFloat("Lift"), c.lift) << "blend " << c.blend;
    EXPECT_FLOAT_EQ(anim.currentState().length, c.length) << "blend " << c.blend;
  }
}

TEST(CurveDrive, ABlendStateLeftAndEnteredAgainBlendsAsBefore) {
  // Out of the blend to a plain clip state and back, at once and by cross-fades, the blend's
  // parameter unchanged all along: back in the blend its curve reads as it did before leaving.
  for (const char* duration : {"0", "0.05"}) {
    TempFolder dir;
    dir.write("lift.clip.json", R"({"skeleton": "humanoid", "length": 1, "loop": true, "curves": {"Lift": [{"t": 0, "v": 1}]}})");
    dir.write("still.clip.json", R"({"skeleton": "humanoid", "length": 2, "loop": true})");
    dir.write("mix.controller.json", std::string(R"({"skeleton": "humanoid", "defaultState": "Mix",
      "parameters": [{"name": "Lift", "type": "float", "default": 0.5}, {"name": "Blend", "type": "float"},
                     {"name": "Away", "type": "trigger"}, {"name": "Back", "type": "trigger"}],
      "states": [{"name": "Mix", "blendTree": {"type": "1d", "parameter": "Blend", "children": [
                    {"clip": "lift", "threshold": 0}, {"clip": "still", "threshold": 1}]},
                  "transitions": [{"to": "Still", "duration": )") + duration + R"(, "conditions": [{"parameter": "Away", "mode": "trigger"}]}]},
                 {"name": "Still", "clip": "still",
                  "transitions": [{"to": "Mix", "duration": )" + duration + R"(, "conditions": [{"parameter": "Back", "mode": "trigger"}]}]}]})");
    engine::AnimLibrary lib({});
    lib.loadFolder(assetsDir() + "/anim");
    lib.loadFolder(dir.path());
    engine::World w;
    engine::Animator& anim = w.create("mixer").addComponent<engine::Animator>();
    anim.setController(&lib.requireController("mix"));
    anim.setFloat("Blend", 0.25f);
    w.tick(0.01f);
    // The value before leaving is asserted first, so a later mismatch can be blamed on leaving and
    // coming back.
    ASSERT_FLOAT_EQ(anim.getFloat("Lift"), 0.875f) << "fade " << duration;
    for (const char* trigger : {"Away", "Back"}) {
      anim.setTrigger(trigger);
      // Ten frames are 0.1 s, twice the longer fade, so each change of state is over before the
      // next trigger.
      for (int i = 0; i < 10; ++i) w.tick(0.01f);
    }
    ASSERT_TRUE(anim.isInState("Mix")) << "fade " << duration;
    EXPECT_FLOAT_EQ(anim.getFloat("Lift"), 0.875f) << "fade " << duration;
    EXPECT_FLOAT_EQ(anim.currentState().length, 1.25f) << "fade " << duration;
  }
}

// ---------------------------------------------------------------- root motion

struct MotionCase {
  const char* name;
  float x, y;
  float yawDegrees;
  float scale;
  float speed;
  glm::vec3 expected;  // after 2 s
};

// The forward walk covers 0.8 m a second, hence 1.6 m in 2 s. A turn of 90 degrees sends it along
// +x, a scale of 2 doubles it and half speed halves it.
const MotionCase kMotionCases[] = {
    {"Forward", 0, 1, 0, 1, 1, {0, 0, 1.6f}},
    {"TurnedRight", 0, 1, 90, 1, 1, {1.6f, 0, 0}},
    {"Scaled", 0, 1, 0, 2, 1, {0, 0, 3.2f}},
    {"HalfSpeed", 0, 1, 0, 1, 0.5f, {0, 0, 0.8f}},
    {"Back", 0, -1, 0, 1, 1, {0, 0, -1.2f}},
    {"Right", 1, 0, 0, 1, 1, {1.0f, 0, 0}},
    {"Idle", 0, 0, 0, 1, 1, {0, 0, 0}},
};

class RootMotion : public ::testing::TestWithParam<MotionCase> {};

TEST_P(RootMotion, MovesTheObjectByTheClipsDisplacement) {
  const MotionCase& c = GetParam();
  Actor a;
  // Starting away from the origin catches a rotation or scale applied to the position itself
  // instead of to the step.
  a.object->transform().setPosition({1, 0, 1});
  a.object->transform().setRotation(engine::eulerDegrees(0, c.yawDegrees, 0));
  a.object->transform().setLocalScale(glm::vec3(c.scale));
  a.animator->speed = c.speed;
  a.animator->setFloat("X", c.x);
  a.animator->setFloat("Y", c.y);
  a.run(2.0f, 1.0f / 60.0f);
  glm::vec3 moved = a.object->transform().position() - glm::vec3(1, 0, 1);
  EXPECT_NEAR(moved.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(moved.y, c.expected.y, 1e-3f);
  EXPECT_NEAR(moved.z, c.expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RootMotion, ::testing::ValuesIn(kMotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RootMotion, AStepFromWhereTheLastEndedGivesTheSameMotionAsAFreshOne) {
  // A loop (walk) stepped unevenly, then it and a one-shot (hit) taking turns on through the
  // same times with one memo: every step exactly as without the memo.
  const engine::AnimClip& walk = playground().requireClip("walkForward");
  const engine::AnimClip& hit = playground().requireClip("hit");
  engine::AnimClip::RootSample memo;
  // Walks one memo through 200 steps and computes each step a second time without it. The memo may
  // save work but must not change a single bit of the result.
  double t = 0.0;
  for (int step = 0; step < 200; ++step) {
    // From step 100 on the two clips alternate, so the memo always comes from the other clip and
    // must not be taken for this one's.
    const engine::AnimClip& clip = step >= 100 && step % 2 == 1 ? hit : walk;
    // Two step lengths are mixed, and in the first half each seventh step is 40 times longer:
    // 0.037 becomes 1.48 s, enough to pass more than a whole lap at once.
    const double next = t + (step % 3 == 0 ? 1.0 / 60.0 : 0.037) * (step < 100 && step % 7 == 6 ? 40.0 : 1.0);
    glm::vec3 kept, fresh;
    float keptYaw = 0.0f, freshYaw = 0.0f;
    clip.rootMotion(t, next, kept, keptYaw, memo);
    clip.rootMotion(t, next, fresh, freshYaw);
    ASSERT_EQ(kept, fresh) << "step " << step;
    ASSERT_EQ(keptYaw, freshYaw) << "step " << step;
    // Time returns to 0 for the second half, so the short hit clip is sampled while it still moves
    // as well as after its end.
    t = step == 99 ? 0.0 : next;
  }
}

TEST(RootMotion, OneShotMovesOnceAndCanBeSwitchedOff) {
  for (bool apply : {true, false}) {
    Actor a;
    a.animator->applyRootMotion = apply;
    a.animator->setTrigger("Hit");  // 0.2 m back over 0.4 s, then idle
    // 1.5 s runs far past the 0.4 s clip, so motion repeated after its end would show as more than
    // 0.2 m.
    a.run(1.5f, 1.0f / 60.0f);
    EXPECT_NEAR(a.object->transform().position().z, apply ? -0.2f : 0.0f, 1e-4f);
  }
}

// ---------------------------------------------------------------- the animation system

TEST(AnimationSystem, StepsOnlyShownEnabledAnimatorsWithTheScaledFrameTime) {
  Actor a;
  a.animator->setFloat("Y", 1.0f);
  a.world.time().timeScale = 0.5f;
  // 0.4 s of real frames at scale 0.5 are 0.2 s of game time, and so 0.2 of the 1 s walk.
  a.run(0.4f, 0.1f);
  EXPECT_NEAR(a.animator->currentState().normalizedTime, 0.2f, 1e-5f);
  a.animator->enabled = false;
  a.run(0.3f, 0.1f);
  a.animator->enabled = true;
  a.object->setActive(false);
  a.run(0.3f, 0.1f);
  // Neither of the two stretches of 0.3 s may add to the 0.2, and the pose with its 17 bones stays
  // readable while the object is inactive.
  EXPECT_NEAR(a.animator->currentState().normalizedTime, 0.2f, 1e-5f);
  EXPECT_TRUE(a.animator->modelPose().size() == 17u);
}

TEST(AnimationSystem, SnapshotReportsLengthOfTheBlend) {
  Actor a;
  a.run(0.1f, 0.1f);
  EXPECT_FLOAT_EQ(a.animator->currentState().length, 2.0f);  // idle alone
  // No frame runs between setting the input and reading the length, so the snapshot must work out
  // the blend from the parameters as they stand now, not from the last step.
  a.animator->setFloat("Y", 1.0f);
  EXPECT_FLOAT_EQ(a.animator->currentState().length, 1.0f);  // walk alone
  a.animator->setFloat("Y", 0.5f);
  EXPECT_NEAR(a.animator->currentState().length, 1.5f, 1e-5f);  // halfway between them
}

}  // namespace
}  // namespace anim_test
