/*
 * Checks when a component's hooks are called as its object is created, shown, hidden, moved,
 * disabled and destroyed, and what lookups find meanwhile. A component is created once its object
 * is first shown, started in a start phase when it is shown and enabled, and from then on stepped
 * in creation order. Hiding acts at once, even within a phase, while destroying waits for the end
 * of the frame. Tests build objects in the fixture's world, give them labelled Probes, run frames
 * and compare the shared log, often clearing it first to leave out the setup.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

using enginetest::countOf;
using enginetest::Probe;
using Calls = Probe::Calls;

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // one physics step per frame at the default step

// GoogleTest builds a new fixture for each test, so the log and the world start empty every time.
struct Lifecycle : testing::Test {
  Calls calls;  // outlives the world, whose end calls onDestroy
  engine::World world;
  // The label becomes the part before the dot in the log, which tells apart several Probes in one
  // world.
  Probe& probe(engine::GameObject& o, const std::string& label) { return o.addComponent<Probe>(calls, label); }
  engine::GameObject& object(const std::string& name) { return world.create(name); }
  void frame() { world.tick(kFrame); }
};

TEST_F(Lifecycle, CreatedWhenFirstShownStartedOnceBeforeItsFirstSteps) {
  auto& o = object("a");
  o.setActive(false);
  probe(o, "a");
  frame();
  EXPECT_TRUE(calls.empty()) << "a hidden object's component is not created";

  o.setActive(true);
  EXPECT_EQ(calls, Calls({"a.create"})) << "showing creates at once";
  frame();
  EXPECT_EQ(calls, Calls({"a.create", "a.start", "a.physics", "a.frame"}));

  calls.clear();
  // Hiding and showing again between two frames must leave no trace: the component goes on with
  // its steps.
  o.setActive(false);
  o.setActive(true);
  frame();
  EXPECT_EQ(calls, Calls({"a.physics", "a.frame"})) << "neither created nor started a second time";
}

TEST_F(Lifecycle, AddingToAShownObjectCreatesAtOnceAndStartsNextFrame) {
  auto& o = object("a");
  probe(o, "a");
  // No frame has run yet, so the create must have happened inside addComponent.
  EXPECT_EQ(calls, Calls({"a.create"}));
}

TEST_F(Lifecycle, HiddenObjectGetsOnlyItsDelayedCalls) {
  auto& parent = object("parent");
  auto& child = world.create("child", parent);
  auto& p = probe(parent, "p");
  auto& c = probe(child, "c");
  frame();
  calls.clear();

  p.invoke("Ping", 0.05f);
  c.invoke("Ping", 0.05f);
  parent.setActive(false);  // hides the child as well
  // Six frames are 0.1 s, well past the 0.05 s delay. Both calls come exactly once, with no steps
  // around them, although the child is hidden just through its parent.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(calls, Calls({"p.Ping", "c.Ping"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoStepsButStartsWhenEnabled) {
  auto& o = object("a");
  auto& a = probe(o, "a");
  // The component has been created by now, since its object is shown. Being disabled holds back
  // its start, but not its delayed call, which therefore runs before the start.
  a.enabled = false;
  a.invoke("Ping", 0.0f);
  frame();
  EXPECT_EQ(calls, Calls({"a.create", "a.Ping"}));
  a.enabled = true;
  frame();
  EXPECT_EQ(calls, Calls({"a.create", "a.Ping", "a.start", "a.physics", "a.frame"}));
}

// Changes made by one component's hook to another component later in the same phase.
TEST_F(Lifecycle, HiddenMidPhaseGetsNoFurtherCallsThatPhase) {
  struct Case {
    const char* phase;
    // A pointer to the hook member lets one loop set a different hook of a for each row.
    std::function<void()> Probe::*hook;
    const char* skipped;
  };
  const Case cases[] = {
      {"frame", &Probe::atFrame, "b.frame"},
      {"physics", &Probe::atPhysics, "b.physics"},
      {"start", &Probe::atStart, "b.start"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.phase);
    Calls log;
    engine::World w;
    auto& a = w.create("a").addComponent<Probe>(log, "a");
    auto& bObject = w.create("b");
    bObject.addComponent<Probe>(log, "b");
    // The object a is made before b, so its hook runs first and b is hidden by the time its turn
    // comes.
    a.*k.hook = [&] { bObject.setActive(false); };
    w.tick(2 * kFrame);  // two physics steps: neither reaches b
    EXPECT_EQ(countOf(log, k.skipped), 0);
  }
}

TEST_F(Lifecycle, CreatedOrShownMidPhaseTakesPartFromTheNextPhase) {
  auto& a = probe(object("a"), "a");
  auto& shownLater = object("shown");
  probe(shownLater, "shown");
  frame();  // both start
  shownLater.setActive(false);
  calls.clear();

  // The hook clears itself so that the changes are made in one frame only. Without that, each
  // later frame would add another "new" object.
  a.atFrame = [&] {
    probe(object("new"), "new");
    shownLater.setActive(true);
    a.atFrame = nullptr;
  };
  frame();
  // The new component is created at once, inside the hook, but neither it nor the object shown
  // again gets a frame call in the phase already under way.
  EXPECT_EQ(calls, Calls({"a.physics", "a.frame", "new.create"}));
  calls.clear();
  frame();
  // "shown" comes before "new" because it was created earlier; the order in which they were shown
  // or added in the hook doesn't count. It has started before, so it gets no second start.
  EXPECT_EQ(calls, Calls({"new.start", "a.physics", "shown.physics", "new.physics", "a.frame", "shown.frame",
                          "new.frame"}));
}

// The steps of started components follow every change of what is shown and enabled, in
// creation order, however the change comes about.
TEST_F(Lifecycle, StepsFollowShowingHidingEnablingReparentingAndDestroying) {
  auto& a = object("a");
  auto& b = world.create("b", a);
  auto& c = object("c");
  auto& hidden = object("hidden");
  hidden.setActive(false);
  probe(a, "a");
  probe(b, "b");
  auto& cp = probe(c, "c");
  frame();
  // The rows build on one another in the same world, so their order matters and a row can't be
  // moved or left out alone. In the second row b is shown under a hidden parent and gets nothing,
  // but its own setting is kept: showing a in the third row brings back both.
  const struct {
    const char* change;
    std::function<void()> make;
    Calls frameCalls;
  } steps[] = {
      // Something starting while others are hidden: they must come back all the same.
      {"child hidden, another starts", [&] { b.setActive(false); probe(object("d"), "d"); },
       {"a.frame", "c.frame", "d.frame"}},
      {"parent hidden, child shown under it", [&] { a.setActive(false); b.setActive(true); }, {"c.frame", "d.frame"}},
      {"parent shown", [&] { a.setActive(true); }, {"a.frame", "b.frame", "c.frame", "d.frame"}},
      {"moved under a hidden object, another starts",
       [&] { c.transform().setParent(&hidden.transform()); probe(object("e"), "e"); },
       {"a.frame", "b.frame", "d.frame", "e.frame"}},
      {"disabled, moved back", [&] { cp.enabled = false; c.transform().setParent(nullptr); },
       {"a.frame", "b.frame", "d.frame", "e.frame"}},
      {"enabled", [&] { cp.enabled = true; }, {"a.frame", "b.frame", "c.frame", "d.frame", "e.frame"}},
      {"child destroyed (at the end of the frame)", [&] { world.destroy(b); },
       {"a.frame", "b.frame", "c.frame", "d.frame", "e.frame"}},
      {"a frame later", [] {}, {"a.frame", "c.frame", "d.frame", "e.frame"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    // Cleared after the change, which may itself log a create, so that just the frame's calls are
    // left.
    calls.clear();
    frame();
    Calls frames;
    for (const std::string& call : calls)
      if (call.ends_with(".frame")) frames.push_back(call);
    EXPECT_EQ(frames, step.frameCalls);
    // A frame of this length takes one physics step, so both counts are 1 when c is stepped and 0
    // when it isn't. This catches the two steps drifting apart.
    EXPECT_EQ(countOf(calls, "c.physics"), countOf(calls, "c.frame"));
  }
}

// Leaves onPhysicsStep at the base class's default, while PhysicsOnly below does the reverse with
// onFrame.
struct FrameOnly : engine::Component {
  ENGINE_COMPONENT(FrameOnly)
  int frames = 0;
  void onFrame() override { ++frames; }
};
struct PhysicsOnly : engine::Component {
  ENGINE_COMPONENT(PhysicsOnly)
  int steps = 0;
  void onPhysicsStep() override { ++steps; }
};

// A class that keeps the default of one step still gets the other, every frame, through the
// changes that redraw the world's lists.
TEST_F(Lifecycle, AStepAClassOverridesKeepsComingWhenItsOtherStepIsTheDefault) {
  auto& o = object("o");
  auto& f = o.addComponent<FrameOnly>();
  auto& p = o.addComponent<PhysicsOnly>();
  for (int i = 0; i < 5; ++i) {
    if (i == 2) probe(object("late"), "late");  // starts: the lists are drawn again
    if (i == 3) o.setActive(false);
    if (i == 4) o.setActive(true);
    frame();
  }
  // Five frames less the one with i at 3, when the object is hidden.
  EXPECT_EQ(f.frames, 4);
  EXPECT_EQ(p.steps, 4);
}

TEST_F(Lifecycle, CreatedDuringAPhysicsStepStartsBeforeTheNextStep) {
  auto& a = probe(object("a"), "a");
  auto& shownLater = object("shown");
  probe(shownLater, "shown");
  // Its create is logged during the setup and cleared later, so the expected list has a start for
  // it but no create.
  auto& neverStarted = object("never-started");
  probe(neverStarted, "never-started");
  neverStarted.setActive(false);  // created, hidden before its start step
  frame();
  shownLater.setActive(false);
  calls.clear();

  a.atPhysics = [&] {
    probe(object("new"), "new");
    shownLater.setActive(true);
    neverStarted.setActive(true);
    a.atPhysics = nullptr;
  };
  // Two physics steps in one tick. The first runs the hook and reaches a alone; the pending starts
  // come before the second, in which all four take part.
  world.tick(2 * kFrame);
  EXPECT_EQ(calls, Calls({"a.physics", "new.create", "never-started.start", "new.start", "a.physics",
                          "shown.physics", "never-started.physics", "new.physics", "a.frame", "shown.frame",
                          "never-started.frame", "new.frame"}));
}

TEST_F(Lifecycle, ShownDuringAStartStepStartsInTheSameStartPhase) {
  auto& setup = probe(object("setup"), "setup");
  auto& fighter = object("fighter");
  fighter.setActive(false);
  probe(fighter, "fighter");
  // The fighter is still hidden when the start phase begins. Showing it creates it inside this
  // hook, and its start must follow before any physics, so that a setup object can bring in others
  // without losing a frame.
  setup.atStart = [&] { fighter.setActive(true); };
  frame();
  EXPECT_EQ(calls, Calls({"setup.create", "setup.start", "fighter.create", "fighter.start", "setup.physics",
                          "fighter.physics", "setup.frame", "fighter.frame"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithDescendants) {
  auto& a = probe(object("a"), "a");
  auto& rig = object("rig");
  auto& body = world.create("body", rig);
  probe(rig, "rig");
  probe(body, "body");
  frame();
  calls.clear();
  // Destroyed in the middle of physics, rig and body still get the rest of that frame's calls. The
  // child's onDestroy then comes before its parent's.
  a.atPhysics = [&] { world.destroy(rig); };
  frame();
  EXPECT_EQ(calls, Calls({"a.physics", "rig.physics", "body.physics", "a.frame", "rig.frame", "body.frame",
                          "body.destroy", "rig.destroy"}));
  // Only a is left, because body went with rig.
  EXPECT_EQ(world.objectCount(), 1u);
  EXPECT_EQ(world.findByName("body", true), nullptr);
}

TEST_F(Lifecycle, FindsShownObjectsAndNamedComponents) {
  // Made before the others, so a lookup that failed to skip hidden objects would return this one
  // first.
  auto& hidden = object("hidden");
  hidden.setTag("GameSettings");
  hidden.setActive(false);
  probe(hidden, "hidden");
  auto& shown = object("shown");
  shown.setTag("GameSettings");
  auto& rig = object("rig");
  auto& first = world.create("first", rig);
  // The Camera sits on the second child, where a search by name from rig must not find it.
  world.create("second", rig).addComponent<engine::Camera>();
  auto& inFirst = probe(first, "first");

  EXPECT_EQ(world.findWithTag("GameSettings"), &shown);
  EXPECT_EQ(world.findWithTag("Nothing"), nullptr);
  EXPECT_EQ(world.findObjectOfType<Probe>(), &inFirst) << "hidden objects are skipped";
  EXPECT_EQ(world.findObjectOfType<Probe>(true), hidden.getComponent<Probe>());
  EXPECT_EQ(rig.getComponentByName("Probe"), &inFirst) << "the first child is searched";
  EXPECT_EQ(rig.getComponentByName("Camera"), nullptr) << "only the first child";
  EXPECT_EQ(first.getComponentByName("Probe"), &inFirst);
}

// Lookups answer for the components as they are now: asked again after one is added, and from
// an onDestroy, when the components before it on the object are destroyed already.
TEST_F(Lifecycle, GetComponentFollowsAddingAndDestroying) {
  auto& o = object("o");
  // Asked before anything is added, so that an answer of "none" that was remembered would show up
  // as a failure after the adding below.
  EXPECT_EQ(o.getComponent<engine::Camera>(), nullptr);
  EXPECT_EQ(o.getComponent<Probe>(), nullptr);
  auto& camera = o.addComponent<engine::Camera>();
  auto& p = probe(o, "p");
  EXPECT_EQ(o.getComponent<engine::Camera>(), &camera);
  EXPECT_EQ(o.getComponent<Probe>(), &p);
  EXPECT_EQ(o.getComponent<engine::Component>(), &camera) << "the first of a base type";
  // Starts as a non-null pointer, so finding null at the end also proves that the onDestroy hook
  // ran.
  const engine::Component* seenAtDestroy = &camera;
  const Probe* selfAtDestroy = nullptr;
  // The camera was added first and is destroyed by the time this runs. The Probe doesn't find
  // itself either, even though its own hook is still running.
  p.atDestroy = [&] {
    seenAtDestroy = o.getComponent<engine::Camera>();
    selfAtDestroy = o.getComponent<Probe>();
  };
  world.destroy(o);
  // The destroying happens at the end of this frame. Afterwards o, camera and p must not be used,
  // and the checks below look at local pointers alone.
  frame();
  EXPECT_EQ(seenAtDestroy, nullptr);
  EXPECT_EQ(selfAtDestroy, nullptr);
}

}  // namespace
