#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "game/camera/CameraRig.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/User_Stats.h"
#include "game/camera/CameraSubject.h"
#include "tests/game/fighter/FightFixture.h"

namespace {

using fighter_test::FightFixture;

// What the rig follows, as a director tells it: the two fighters, live while enabled.
class Names : public engine::Component, public game::CameraSubject {
  ENGINE_COMPONENT(Names)
 public:
  engine::GameObject* LocalPlayer = nullptr;
  engine::GameObject* Enemy = nullptr;
  engine::GameObject* subjectPlayer() const override { return LocalPlayer; }
  engine::GameObject* subjectEnemy() const override { return Enemy; }
  bool subjectLive() const override { return enabled; }
};

// A fighter pair 1.5 apart, a director that names them and the fixture's camera rig.
class CameraRigTest : public FightFixture {
 protected:
  void SetUp() override {
    makePair(1.5f);
    directorObject = &world.create("GameSettings");
    directorObject->setTag("GameSettings");
    director = &directorObject->addComponent<Names>();
    director->LocalPlayer = player.object;
    director->Enemy = opponent.object;
    tracker = &world.create("tracker", *player.object);
    tracker->transform().setLocalRotation(engine::eulerDegrees(10, 30, 0));
    player.stats->CameraTracker = &tracker->transform();
  }
  glm::vec3 holder() const { return cameraHolder->transform().position(); }
  engine::GameObject* directorObject = nullptr;
  engine::GameObject* tracker = nullptr;
  Names* director = nullptr;
};

TEST_F(CameraRigTest, BindsInTheFirstFrameThenClosesAFifthOfTheGapEachFrame) {
  const glm::vec3 start{2.0f, 1.0f, 0.0f};
  const glm::vec3 midpoint{0.0f, 0.0f, 0.75f};
  cameraRigObject->transform().setPosition(start);
  run();
  EXPECT_EQ(cameraRigObject->transform().position(), start);
  for (int n = 1; n <= 10; ++n) {
    run();
    const glm::vec3 expected = midpoint + (start - midpoint) * std::pow(0.8f, static_cast<float>(n));
    EXPECT_NEAR(glm::distance(cameraRigObject->transform().position(), expected), 0.0f, 1e-5f) << n;
    EXPECT_GT(std::fabs(glm::dot(cameraRigObject->transform().rotation(), tracker->transform().rotation())), 0.99999f);
  }
}

TEST_F(CameraRigTest, WithoutAnEnabledDirectorTheRigNeitherFollowsNorShakes) {
  struct Case {
    const char* what;
    bool tagged, enabled;
  } cases[] = {{"no director", false, true}, {"director disabled", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    directorObject->setTag(c.tagged ? "GameSettings" : "Untagged");
    director->enabled = c.enabled;
    cameraRig->ShakeCamera(0.5f, 1.0f);
    const glm::vec3 rig = cameraRigObject->transform().position();
    const glm::vec3 held = holder();
    run(5);
    EXPECT_EQ(cameraRigObject->transform().position(), rig);
    EXPECT_EQ(holder(), held);
    EXPECT_EQ(cameraRig->ShakeTimer, 1.0f);
  }
}

// The rig sits on the midpoint facing +Z, so the holder's world moves are the shake offsets.
class CameraShake : public CameraRigTest {
 protected:
  void SetUp() override {
    CameraRigTest::SetUp();
    tracker->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    cameraRigObject->transform().setPosition({0.0f, 0.0f, 0.75f});
    run(2);  // bound and following; the scene's zero shake has run its one frame
  }
  // Frames of shake from now on, checking that each offset lies in the x-y plane within power.
  int shakeFrames(float power, int maxFrames = 120) {
    int frames = 0;
    for (int i = 0; i < maxFrames; ++i) {
      const glm::vec3 before = holder();
      const bool shaking = cameraRig->ShakeTimer >= 0.0f;
      run();
      const glm::vec3 d = holder() - before;
      if (!shaking) break;
      ++frames;
      EXPECT_EQ(d.z, 0.0f);
      EXPECT_LE(std::hypot(d.x, d.y), power * 1.0001f);
    }
    return frames;
  }
};

TEST_F(CameraShake, ALightBlowShakesAbout36FramesThenSettles) {
  cameraRig->ShakeCamera(0.02f, 0.6f);
  const int frames = shakeFrames(0.02f);
  EXPECT_GE(frames, 36);
  EXPECT_LE(frames, 37);
  EXPECT_LT(cameraRig->ShakeTimer, 0.0f);
  // Settling closes a fifth of the way to the parent's origin each frame.
  const glm::vec3 off = cameraHolder->transform().localPosition();
  ASSERT_GT(glm::length(off), 0.0f);
  run();
  EXPECT_NEAR(glm::distance(cameraHolder->transform().localPosition(), off * 0.8f), 0.0f, 1e-7f);
  run(100);
  EXPECT_LT(glm::length(cameraHolder->transform().localPosition()), 1e-8f);
}

TEST_F(CameraShake, ZeroDurationShakesExactlyOneFrame) {
  cameraRig->ShakeCamera(0.05f, 0.0f);
  EXPECT_EQ(shakeFrames(0.05f), 1);
  EXPECT_LT(cameraRig->ShakeTimer, 0.0f);
}

TEST_F(CameraShake, ANewShakeReplacesTheOneUnderWay) {
  cameraRig->ShakeCamera(0.02f, 0.6f);
  run(10);
  cameraRig->ShakeCamera(0.05f, 0.2f);
  EXPECT_EQ(cameraRig->ShakeAmount, 0.05f);
  EXPECT_EQ(cameraRig->ShakeTimer, 0.2f);
  const int frames = shakeFrames(0.05f);
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 13);
}

TEST_F(CameraShake, APauseHoldsTheTimerWhileTheHolderWanders) {
  cameraRig->ShakeCamera(0.02f, 0.6f);
  run(5);
  world.time().timeScale = 0.0f;
  const float timer = cameraRig->ShakeTimer;
  int moved = 0;
  for (int i = 0; i < 30; ++i) {
    const glm::vec3 before = holder();
    run();
    if (holder() != before) ++moved;
  }
  EXPECT_EQ(cameraRig->ShakeTimer, timer);
  EXPECT_GE(moved, 29);
  world.time().timeScale = 1.0f;
  EXPECT_GE(shakeFrames(0.02f), 30);
}

// Blow after blow the shake wanders, but never far from the holder's rest: a round of hard
// shakes with no pause between them keeps the view where it was.
TEST_F(CameraShake, ARoundOfShakesWandersOnlyALittle) {
  float farthest = 0.0f;
  for (int frame = 0; frame < 180 * 60; ++frame) {
    if (cameraRig->ShakeTimer < 0.1f) cameraRig->ShakeCamera(0.03f, 0.7f);
    run();
    farthest = std::max(farthest, glm::length(cameraHolder->transform().localPosition()));
  }
  EXPECT_LE(farthest, cameraRig->MaxWander * 1.0001f);
  EXPECT_GT(farthest, cameraRig->MaxWander * 0.5f);  // it still wanders
}

// A landed blow asks the striker's camera rig for the light shake.
TEST_F(CameraShake, ALandedBlowShakesTheStrikersRig) {
  opponent.rig->transform().setPosition({0.0f, 0.0f, 0.9f});
  cameraRigObject->transform().setPosition({0.0f, 0.0f, 0.45f});  // the new midpoint
  run();
  player.hit->HitReact(0);
  EXPECT_FLOAT_EQ(cameraRig->ShakeAmount, 0.02f);
  EXPECT_GE(shakeFrames(0.02f), 36);
}

}  // namespace
