// The intro shots on scaled time, the staging easing that counts frames, and a knock-out that
// takes the camera over during the intro.
#include <cmath>
#include <string>

#include "engine/core/Camera.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

bool near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }

struct ShotCase {
  const char* name;
  float timeScale;
  int show2Frame, show3Frame;  // frame numbers, the first frame being 1
};

class IntroShots : public MatchFixture, public ::testing::WithParamInterface<ShotCase> {};

// The first shot comes in the first frame; the second 3 game seconds after the frame that
// follows it, the third 3 game seconds after the frame that follows the second.
TEST_P(IntroShots, ComeThreeGameSecondsApart) {
  const ShotCase& c = GetParam();
  configure = [&c](MatchFixture& f) {
    f.fk->CinemeticStart = true;
    f.fk->MatchStarted = true;
    f.fk->WaitTimer = 1000.0f;  // no round: the shots alone decide the lens and the screen
    // A scene starts at full speed; the slow motion is set once it is built.
    f.world.time().timeScale = c.timeScale;
  };
  run();
  // The first shot is taken in the director's own frame step, before that step eases the
  // staging transform above the camera by a hundredth.
  EXPECT_LT(glm::length(gameCamera->transform().position() - playerRigs[0].cine->transform().position()), 0.05f);
  EXPECT_EQ(camera().fieldOfView, 35.0f);
  EXPECT_FALSE(gameScreen->activeSelf());

  int show2 = 0, show3 = 0;
  for (int frame = 2; frame <= c.show3Frame + 5 && !show3; ++frame) {
    run();
    const glm::vec3 cam = gameCamera->transform().position();
    if (!show2 && near(cam, enemyCine->transform().position())) show2 = frame;
    if (show2 && frame > show2 && near(cam, camHolder->transform().position())) show3 = frame;
  }
  EXPECT_NEAR(show2, c.show2Frame, 1);
  EXPECT_NEAR(show3, c.show3Frame, 1);
  EXPECT_EQ(camera().fieldOfView, 60.0f);
  EXPECT_TRUE(gameScreen->activeSelf());
  // Nothing is left pending once the third shot is in.
  run(5);
  EXPECT_FALSE(fk->isInvoking("Show2"));
  EXPECT_FALSE(fk->isInvoking("Show3"));
}

INSTANTIATE_TEST_SUITE_P(TimeScale, IntroShots,
                         ::testing::Values(ShotCase{"Normal", 1.0f, 182, 363}, ShotCase{"SlowMotion", 0.5f, 362, 723}),
                         [](const auto& info) { return std::string(info.param.name); });

using IntroTest = MatchFixture;

TEST_F(IntroTest, APauseHoldsTheShotsButNotTheStaging) {
  configure = [](MatchFixture& f) {
    f.fk->CinemeticStart = true;
    f.fk->MatchStarted = true;
  };
  run(2);
  ui->PauseBtnClick();
  const glm::vec3 stagingBefore = camStore->transform().localPosition();
  run(600);
  EXPECT_FALSE(near(gameCamera->transform().position(), enemyCine->transform().position()));
  EXPECT_TRUE(fk->isInvoking("Show2"));
  EXPECT_FALSE(near(camStore->transform().localPosition(), stagingBefore));
  ui->ResumeBtnClick();
  run(185);
  EXPECT_TRUE(fk->isInvoking("Show3"));
}

TEST_F(IntroTest, StagingEasesAHundredthOfTheGapPerFrame) {
  struct Case {
    int framesPerSecond;
    float timeScale;
    float fraction;  // of the way to the start-up pose after one second of frames
  } cases[] = {{30, 1.0f, 1.0f - std::pow(0.99f, 30.0f)}, {60, 1.0f, 1.0f - std::pow(0.99f, 60.0f)},
               {60, 0.0f, 1.0f - std::pow(0.99f, 60.0f)}};
  EXPECT_NEAR(cases[0].fraction, 0.26f, 0.005f);
  EXPECT_NEAR(cases[1].fraction, 0.45f, 0.005f);
  configure = [](MatchFixture& f) { f.fk->WaitTimer = 1000.0f; };
  run();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.framesPerSecond << " fps, time scale " << c.timeScale);
    camStore->transform().setLocalPosition(glm::vec3(0.0f));
    world.time().timeScale = c.timeScale;
    run(c.framesPerSecond, 1.0f / static_cast<float>(c.framesPerSecond));
    EXPECT_NEAR(glm::length(camStore->transform().localPosition()) / glm::length(fk->StartUp), c.fraction, 1e-4f);
  }
}

TEST_F(IntroTest, AKnockOutDuringTheIntroTakesTheCameraEveryFrame) {
  configure = [](MatchFixture& f) {
    f.fk->CinemeticStart = true;
    f.fk->MatchStarted = true;
  };
  run(30);
  knockOut(enemy());
  // Pending shots still come due after the cut, and the next frame's cut and lens replace
  // what they set.
  run();
  int shotFrames = 0;
  bool previousOff = false;
  for (int k = 0; k < 400; ++k) {
    run();
    const bool off = !near(gameCamera->transform().position(), playerRigs[0].cine->transform().position()) ||
                     camera().fieldOfView != 40.0f;
    ASSERT_FALSE(off && previousOff) << "frame " << k;
    shotFrames += off;
    previousOff = off;
  }
  EXPECT_EQ(shotFrames, 2);
}

}  // namespace
}  // namespace match_test
