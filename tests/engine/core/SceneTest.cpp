/*
 * Runs scene changes through a world's ticks: loading by name or index, loading ahead of a frame,
 * asynchronous loading, refused requests and objects that outlive their scene. A load request only
 * notes the scene; the next tick ends the old scene, runs the new one's builder, then creates and
 * starts what it built. The fixture registers three scenes with the same small builder, each
 * logging under its own name, so the shared call log shows which scene acted and in what order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

using enginetest::countOf;
using enginetest::Probe;
using Calls = Probe::Calls;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Logs once when started and once per frame after that. It never returns, so it ends only when
// something stops it.
engine::Routine forever(Calls& calls, std::string name) {
  for (;;) {
    calls.push_back(name);
    co_await engine::nextFrame();
  }
}

struct Scenes : testing::Test {
  Calls calls;  // outlives the world, whose end calls onDestroy
  engine::World world;
  // What a scene's component saw of its own fields when it was created.
  std::vector<int> seenAtCreate;

  struct Tuned : Probe {
    using Probe::Probe;
    // The builder sets this to 7, so a 0 seen at creation would mean the component was created too
    // early.
    int tuning = 0;
  };

  void SetUp() override {
    for (auto [index, name] : {std::pair{0, "consent"}, std::pair{1, "mainMenue"}, std::pair{2, "GamePlay"}}) {
      std::string label = name;
      // The label is captured by value because the builder runs in a later tick, long after this
      // loop's string is gone.
      world.scenes().add(index, name, [this, label](engine::World& w) {
        auto& root = w.create(label + "-root");
        auto& child = w.create(label + "-child", root);
        auto& c = child.addComponent<Tuned>(calls, label);
        // Setting the hook after addComponent still works, since creation waits until the builder
        // has returned.
        c.atCreate = [this, &c] { seenAtCreate.push_back(c.tuning); };
        c.tuning = 7;  // set after adding, as a scene file would
        root.setActive(true);
      });
    }
  }
};

TEST_F(Scenes, LoadByNameOrIndexAtTheStartOfTheNextFrame) {
  world.scenes().load("mainMenue");
  // -1 stands for no scene loaded yet.
  EXPECT_EQ(world.scenes().activeIndex(), -1) << "not before the next frame";
  world.tick(kFrame);
  EXPECT_EQ(world.scenes().activeName(), "mainMenue");
  EXPECT_EQ(calls, Calls({"mainMenue.create", "mainMenue.start", "mainMenue.physics", "mainMenue.frame"}))
      << "built, then created and started in the same frame";
  EXPECT_EQ(seenAtCreate, std::vector<int>{7}) << "created after the builder set the fields";

  calls.clear();
  world.scenes().load(2);
  world.tick(kFrame);
  EXPECT_EQ(world.scenes().activeName(), "GamePlay");
  // The old scene's destroy comes before the new scene's create, so the two are not alive in the
  // log at once.
  EXPECT_EQ(calls, Calls({"mainMenue.destroy", "GamePlay.create", "GamePlay.start", "GamePlay.physics", "GamePlay.frame"}));
  EXPECT_EQ(world.findByName("mainMenue-child", true), nullptr);
  // Just the new root and its child; nothing of the old scene is left.
  EXPECT_EQ(world.objectCount(), 2u);
}

TEST_F(Scenes, APendingLoadCompletedAheadLeavesTheFirstFrameItsSteps) {
  world.completePendingLoad();
  EXPECT_EQ(world.scenes().activeIndex(), -1) << "nothing pending, nothing built";
  world.scenes().load("GamePlay");
  world.completePendingLoad();
  EXPECT_EQ(world.scenes().activeName(), "GamePlay");
  EXPECT_EQ(calls, Calls({"GamePlay.create", "GamePlay.start"})) << "built, created and started, and no further";
  EXPECT_EQ(world.time().frameCount, 0) << "no frame counted";
  EXPECT_EQ(world.time().scaledTime, 0.0);
  // With the load already done, this second call has nothing to do. The tick after it adds only
  // the physics and frame steps.
  world.completePendingLoad();
  world.tick(kFrame);
  EXPECT_EQ(calls, Calls({"GamePlay.create", "GamePlay.start", "GamePlay.physics", "GamePlay.frame"}))
      << "the first frame neither builds nor starts it again";
  EXPECT_EQ(world.scenes().loadsCompleted(), 1);

  // An asynchronous load keeps to its frames.
  auto op = world.scenes().loadAsync("consent");
  world.completePendingLoad();
  EXPECT_EQ(op->progress(), 0.0f);
  EXPECT_EQ(world.scenes().activeName(), "GamePlay");
}

TEST_F(Scenes, AnUnknownSceneIsLoggedByNameAndChangesNothing) {
  world.log().setStderr(false);
  std::vector<std::string> errors;
  // The listener asks for errors only, so the exact comparison below is not upset by other log
  // lines.
  world.log().addListener([&](engine::LogLevel, std::string_view line) { errors.emplace_back(line); },
                          engine::LogLevel::Error);
  world.scenes().load("consent");
  world.tick(kFrame);
  // This good request is still waiting while the four bad ones are refused, so the test also shows
  // that a refusal does not cancel it.
  ASSERT_TRUE(world.scenes().load("mainMenue"));
  EXPECT_FALSE(world.scenes().load("mainMenu"));
  EXPECT_FALSE(world.scenes().load(3));
  EXPECT_EQ(world.scenes().loadAsync("Nope"), nullptr);
  EXPECT_EQ(world.scenes().loadAsync(-1), nullptr);
  EXPECT_EQ(errors, std::vector<std::string>({
                        "no scene named \"mainMenu\" to load; registered scenes: 0 \"consent\", 1 \"mainMenue\", "
                        "2 \"GamePlay\"; the current scene stays",
                        "no scene with build index 3 to load; registered scenes: 0 \"consent\", 1 \"mainMenue\", "
                        "2 \"GamePlay\"; the current scene stays",
                        "no scene named \"Nope\" to load; registered scenes: 0 \"consent\", 1 \"mainMenue\", "
                        "2 \"GamePlay\"; the current scene stays",
                        "no scene with build index -1 to load; registered scenes: 0 \"consent\", 1 \"mainMenue\", "
                        "2 \"GamePlay\"; the current scene stays",
                    }));
  EXPECT_NE(world.findByName("consent-child"), nullptr) << "the current scene goes on until the good request";
  // The first tick carries out the waiting load. The second would reveal an asynchronous load
  // started by mistake; the count of 2 is consent and mainMenue.
  world.tick(kFrame);
  world.tick(kFrame);
  EXPECT_EQ(world.scenes().activeName(), "mainMenue") << "the earlier request stands, and no async load started";
  EXPECT_EQ(world.scenes().loadsCompleted(), 2);
}

TEST_F(Scenes, ATakenIndexOrNameIsRefusedWithTheReason) {
  // Returns the exception's text, or "no error" when nothing is thrown, so a missing refusal fails
  // the search for the reason.
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_NE(message([&] { world.scenes().add(1, "other", {}); }).find("already registered"), std::string::npos);
  // Index 5 is free here, so only the name can be the cause; in the call above it is only the
  // index.
  EXPECT_NE(message([&] { world.scenes().add(5, "GamePlay", {}); }).find("already registered"), std::string::npos);
  world.tick(kFrame);
  EXPECT_EQ(world.scenes().loadsCompleted(), 0);
}

TEST_F(Scenes, AsyncLoadRestsAtNineTenthsUntilActivationIsAllowed) {
  auto op = world.scenes().loadAsync("GamePlay");
  // Set before the first tick, since the load would otherwise finish without resting.
  op->allowSceneActivation = false;
  EXPECT_EQ(op->progress(), 0.0f);
  std::vector<float> progress;
  for (int i = 0; i < 4; ++i) {
    world.tick(kFrame);
    progress.push_back(op->progress());
  }
  EXPECT_EQ(progress, std::vector<float>({0.9f, 0.9f, 0.9f, 0.9f}));
  EXPECT_FALSE(op->done());
  EXPECT_EQ(world.scenes().activeIndex(), -1);

  op->allowSceneActivation = true;
  world.tick(kFrame);
  EXPECT_TRUE(op->done());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world.scenes().activeName(), "GamePlay");
  // The scene takes part in the very tick that activates it, so one frame call is already logged.
  EXPECT_EQ(countOf(calls, "GamePlay.frame"), 1);
}

TEST_F(Scenes, LoadingEndsTheOldScenesCallsAndRoutinesButNotASurvivors) {
  world.scenes().load(0);
  world.tick(kFrame);
  auto& old = *world.findObjectOfType<Tuned>();
  auto& keeper = world.create("keeper");
  auto& kept = keeper.addComponent<Probe>(calls, "keeper");
  auto& keptChild = world.create("keeper-child", keeper);
  world.keepAcrossScenes(keeper);
  // Both objects get the same delayed call and the same routine, so the only difference between
  // them is that the keeper is kept.
  old.invoke("Ping", 0.5f);
  old.startRoutine(forever(calls, "old-routine"));
  kept.invoke("Ping", 0.5f);
  kept.startRoutine(forever(calls, "kept-routine"));
  // Drops the entry each routine wrote on starting, so the counts below hold resumed frames only.
  calls.clear();

  world.scenes().load("mainMenue");
  world.tick(kFrame);
  // One call and one routine are left, the keeper's; those of the old scene went with it.
  EXPECT_EQ(world.pendingDelayedCalls(), 1u);
  EXPECT_EQ(world.runningRoutines(), 1u);
  // 0.5 s is 30 frames, so 40 more ticks are enough for both calls to have come due. The kept
  // routine logs once in the loading tick and once in each of these, 41 in all.
  for (int i = 0; i < 40; ++i) world.tick(kFrame);
  EXPECT_EQ(countOf(calls, "keeper.Ping"), 1);
  EXPECT_EQ(countOf(calls, "consent.Ping"), 0);
  EXPECT_EQ(countOf(calls, "old-routine"), 0);
  EXPECT_EQ(countOf(calls, "kept-routine"), 41);
  EXPECT_EQ(world.findByName("keeper-child"), &keptChild);
}

TEST_F(Scenes, KeepingAChildMakesItARootWhereItStands) {
  auto& parent = world.create("parent");
  parent.transform().setPosition({1, 2, 3});
  auto& child = world.create("child", parent);
  child.transform().setLocalPosition({0, 1, 0});
  world.keepAcrossScenes(child);
  EXPECT_EQ(child.transform().parent(), nullptr);
  // The child stood at (1, 2, 3) + (0, 1, 0) and stays there after leaving its parent. Without
  // being made a root it would go when the load destroys the parent.
  EXPECT_EQ(child.transform().position(), glm::vec3(1, 3, 3));
  world.scenes().load(1);
  world.tick(kFrame);
  EXPECT_EQ(world.findByName("child"), &child);
  EXPECT_EQ(world.findByName("parent"), nullptr);
}

TEST_F(Scenes, ABuilderMayAddToASurvivor) {
  auto& keeper = world.create("keeper");
  world.keepAcrossScenes(keeper);
  // The builder holds a reference to the keeper, which is valid only because the keeper outlives
  // the load that runs it.
  world.scenes().add(7, "extra", [&](engine::World& w) {
    keeper.addComponent<Probe>(calls, "added");
    w.create("extra-child", keeper).addComponent<Probe>(calls, "added-child");
    EXPECT_TRUE(calls.empty()) << "nothing is created while the builder runs";
  });
  world.scenes().load("extra");
  world.tick(kFrame);
  EXPECT_EQ(countOf(calls, "added.create"), 1);
  EXPECT_EQ(countOf(calls, "added-child.create"), 1);
  // Objects added under a survivor are created and stepped in the loading tick, like those of the
  // new scene.
  EXPECT_EQ(countOf(calls, "added-child.frame"), 1);
}

}  // namespace
