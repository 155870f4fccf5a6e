// The knock-out and the match end: the N + 1 frames of a knock-out, both fighters down in one
// frame, the camera cut to the fighter still standing, the bells, and a win counted once.
#include <algorithm>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/Camera.h"
#include "game/ai/AIControlInput.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

class OutcomeTest : public MatchFixture {
 protected:
  // A round already running, with rounds to spare.
  void startRound(int rounds) {
    configure = [rounds](MatchFixture& f) {
      f.fk->NumberOfRounds = rounds;
      f.fk->WaitTimer = 0.0f;
    };
    run(2);
    ASSERT_TRUE(fk->RoundStarted);
  }
  int bells() {
    const auto& h = world.system<engine::Mixer>()->history();
    int n = 0;
    for (std::size_t k = 0; k < h.size(); ++k) n += h[k].clipName == "bell";
    return n;
  }
  bool near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }
};

TEST_F(OutcomeTest, AKnockOutEndsTheMatchNPlusOneFramesLater) {
  startRound(3);
  auto* ai = enemy()->getComponent<game::AIControlInput>();
  knockOut(enemy());
  struct Expect {
    int rounds;
    bool roundStarted, aiEnabled;
  } frames[] = {
      {3, true, true},    // the knock-out frame: the fighter is seen down
      {2, true, true},  {1, true, true}, {0, true, true},
      {0, false, true},   // the match ends
      {0, false, false},  // the opponent's AI is off from the next frame
  };
  for (std::size_t k = 0; k < std::size(frames); ++k) {
    run();
    SCOPED_TRACE(k);
    EXPECT_EQ(fk->NumberOfRounds, frames[k].rounds);
    EXPECT_EQ(fk->RoundStarted, frames[k].roundStarted);
    EXPECT_EQ(ai->enabled, frames[k].aiEnabled);
    EXPECT_TRUE(fk->RoundEnded);
    EXPECT_TRUE(endScreen->activeSelf());
    EXPECT_FALSE(gameScreen->activeSelf());
    EXPECT_EQ(camera().fieldOfView, 40.0f);
  }
  EXPECT_TRUE(fk->playerwon);
  // A pause holds the results delay.
  ui->PauseBtnClick();
  run(600);
  EXPECT_FALSE(winPanel->activeSelf());
  ui->ResumeBtnClick();
  // About 5 s of frame time after the match end the win screen opens.
  run(290);
  EXPECT_FALSE(winPanel->activeSelf());
  run(20);
  EXPECT_TRUE(winPanel->activeSelf());
  EXPECT_TRUE(resultPanel->activeSelf());
  EXPECT_FALSE(failPanel->activeSelf());
}

TEST_F(OutcomeTest, AKnockOutBeforeTheRoundTakesTheSamePath) {
  configure = [](MatchFixture& f) { f.fk->WaitTimer = 100.0f; };
  run(2);
  knockOut(enemy());
  for (int k = 0; k < 10; ++k) {
    run();
    EXPECT_FALSE(fk->RoundStarted);
  }
  EXPECT_EQ(fk->NumberOfRounds, 0);
  run(310);
  EXPECT_TRUE(winPanel->activeSelf());
  EXPECT_FALSE(fk->RoundStarted);
}

struct OutcomeCase {
  const char* name;
  bool playerDown, enemyDown;
  bool cameraOnPlayer;  // else on the opponent's close-up
  bool winShown, failShown;
  int coins, level;
};

class Outcome : public OutcomeTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcome, CutsToTheStandingFighterAndAppliesTheResultOnce) {
  const OutcomeCase& c = GetParam();
  startRound(1);
  if (c.playerDown) knockOut(player());
  if (c.enemyDown) knockOut(enemy());
  run(3);
  EXPECT_EQ(fk->playerwon, c.enemyDown);
  const glm::vec3 cam = gameCamera->transform().position();
  const glm::vec3 playerCine = playerRigs[0].cine->transform().position();
  EXPECT_EQ(near(cam, playerCine), c.cameraOnPlayer);
  EXPECT_EQ(near(cam, enemyCine->transform().position()), !c.cameraOnPlayer);
  // The results come about 5 s later and are then called every frame; the outcome counts once.
  run(400);
  EXPECT_EQ(winPanel->activeSelf(), c.winShown);
  EXPECT_EQ(failPanel->activeSelf(), c.failShown);
  EXPECT_TRUE(resultPanel->activeSelf());
  EXPECT_FALSE(crowd->activeSelf());
  EXPECT_EQ(world.prefs().getInt("Coins"), c.coins);
  EXPECT_EQ(world.prefs().getInt("Level"), c.level);
  EXPECT_EQ(world.prefs().hasKey("Enemy"), c.winShown);
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, Outcome,
    ::testing::Values(OutcomeCase{"OpponentDown", false, true, true, true, false, 1000, 1},
                      OutcomeCase{"PlayerDown", true, false, false, false, true, 0, 0},
                      // Both down is the win, and only its screen shows.
                      OutcomeCase{"BothDown", true, true, true, true, false, 1000, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct BellCase {
  const char* name;
  bool offlineReward, onlineReward, playerWins;
  int bells;          // the round's bell and the win bells
  bool resultsOpen;
};

class Bells : public OutcomeTest, public ::testing::WithParamInterface<BellCase> {};

TEST_P(Bells, RingAtTheRoundStartAndOnAWinWithAReward) {
  const BellCase& c = GetParam();
  configure = [&c](MatchFixture& f) {
    f.fk->WaitTimer = 0.0f;
    f.fk->OfflineReward = c.offlineReward;
    f.fk->OnlineReward = c.onlineReward;
  };
  run(30);
  EXPECT_EQ(bells(), 1);
  knockOut(c.playerWins ? enemy() : player());
  run(30);
  EXPECT_EQ(bells(), c.bells);
  run(400);
  EXPECT_EQ(bells(), c.bells);
  EXPECT_EQ(resultPanel->activeSelf(), c.resultsOpen);
}

TEST_F(OutcomeTest, TheRoundsCallShowsWithItsBellForASecondThenGoes) {
  configure = [](MatchFixture& f) { f.fk->WaitTimer = 0.5f; };
  run();
  ASSERT_NE(fk->FightCall, nullptr);
  int bellFrame = -1, shownFrom = -1, shownUntil = -1;
  for (int frame = 0; frame < 180; ++frame) {
    run();
    if (bellFrame < 0 && bells() == 1) bellFrame = frame;
    if (fk->FightCall->activeInHierarchy()) {
      if (shownFrom < 0) shownFrom = frame;
      shownUntil = frame;
    }
  }
  ASSERT_GE(bellFrame, 0);
  EXPECT_EQ(shownFrom, bellFrame);
  // About a second of 60 frames, then gone for good.
  EXPECT_GE(shownUntil - shownFrom + 1, 59);
  EXPECT_LE(shownUntil - shownFrom + 1, 62);
  EXPECT_LT(shownUntil, 179);
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, Bells,
    ::testing::Values(BellCase{"NoReward", false, false, true, 1, true},
                      BellCase{"Offline", true, false, true, 2, true},
                      BellCase{"Online", false, true, true, 2, false},
                      BellCase{"Both", true, true, true, 3, false},
                      BellCase{"OfflineButLost", true, false, false, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match_test
