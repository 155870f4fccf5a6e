// The computer boxing for the player: its AI runs exactly while the round does, and the
// keyboard step stays off.
#include "game/ai/AIControlInput.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/AutoPlayer.h"
#include "game/match/FKManage.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

using AutoPlayerTest = MatchFixture;

TEST_F(AutoPlayerTest, TheComputerBoxesForThePlayerWhileTheRoundRuns) {
  configure = [](MatchFixture& f) {
    f.playerRigs[0].fighter->addComponent<game::AIControlInput>().enabled = false;
    f.director->addComponent<game::AutoPlayer>();
    f.fk->WaitTimer = 1.0f;
  };
  run(30);
  auto* ai = player()->getComponent<game::AIControlInput>();
  EXPECT_FALSE(ai->enabled);
  EXPECT_FALSE(playerStats().SetInput);
  run(120);
  ASSERT_TRUE(fk->RoundStarted);
  EXPECT_TRUE(ai->enabled);
  EXPECT_FALSE(playerStats().SetInput);
  // The player's AI closes in from beyond its fighting band.
  EXPECT_EQ(playerStats().Dir, 1.0f);
  knockOut(enemy());
  run(5);
  EXPECT_FALSE(fk->RoundStarted);
  EXPECT_FALSE(ai->enabled);
}

}  // namespace
}  // namespace match_test
