// The end screens: a win counted once, the opponent moving on, a loss that changes nothing,
// and both screens in one frame.
#include <set>
#include <string>

#include "engine/ui/Text.h"
#include "game/fightscene/GameuiManager.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

using ResultsTest = MatchFixture;

int number(const engine::Text* t) { return std::stoi(t->text); }

TEST_F(ResultsTest, AWinCountsOnceHoweverOftenItIsCalled) {
  world.prefs().setInt("Coins", 100);
  world.prefs().setInt("Level", 3);
  world.prefs().setInt("Enemy", 13);
  run();
  for (int k = 0; k < 50; ++k) {
    ui->gameCompleat();
    run();
  }
  EXPECT_EQ(world.prefs().getInt("Coins"), 1100);
  EXPECT_EQ(world.prefs().getInt("Level"), 4);
  EXPECT_EQ(world.prefs().getInt("Enemy"), 14);
  EXPECT_TRUE(winPanel->activeSelf());
  EXPECT_TRUE(resultPanel->activeSelf());
  EXPECT_FALSE(crowd->activeSelf());
  // The rows come from the win columns.
  const int low[] = {40, 40, 10, 15}, high[] = {50, 50, 50, 50};
  const int lowEnemy[] = {15, 10, 10, 10}, highEnemy[] = {40, 50, 30, 40};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_GE(number(resultPlayer[k]), low[k]);
    EXPECT_LT(number(resultPlayer[k]), high[k]);
    EXPECT_GE(number(resultEnemy[k]), lowEnemy[k]);
    EXPECT_LT(number(resultEnemy[k]), highEnemy[k]);
  }
}

TEST_F(ResultsTest, TheLastOpponentLeadsToARandomOne) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::World w(seed);
    w.log().setStderr(false);
    w.prefs().setInt("Enemy", 14);
    engine::GameObject& o = w.create("GameUI");
    auto& m = o.addComponent<game::GameuiManager>();
    m.gameCompleat();
    const int e = w.prefs().getInt("Enemy");
    EXPECT_GE(e, 0);
    EXPECT_LE(e, 13);
    seen.insert(e);
  }
  EXPECT_GT(seen.size(), 5u);
}

TEST_F(ResultsTest, ALossChangesNothingSaved) {
  world.prefs().setInt("Coins", 500);
  world.prefs().setInt("Level", 2);
  run();
  for (int k = 0; k < 10; ++k) ui->gameFailed();
  EXPECT_EQ(world.prefs().getInt("Coins"), 500);
  EXPECT_EQ(world.prefs().getInt("Level"), 2);
  EXPECT_FALSE(world.prefs().hasKey("Enemy"));
  EXPECT_TRUE(failPanel->activeSelf());
  EXPECT_FALSE(winPanel->activeSelf());
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_GE(number(resultPlayer[k]), 10);
    EXPECT_LT(number(resultPlayer[k]), 50);
    EXPECT_GE(number(resultEnemy[k]), 30);
    EXPECT_LT(number(resultEnemy[k]), k < 2 ? 60 : 70);
  }
}

TEST_F(ResultsTest, BothScreensInOneFrameFillTheRowsOnce) {
  run();
  ui->gameCompleat();
  std::string rows;
  for (auto* t : resultPlayer) rows += t->text + " ";
  ui->gameFailed();
  std::string after;
  for (auto* t : resultPlayer) after += t->text + " ";
  EXPECT_EQ(rows, after);
  EXPECT_TRUE(winPanel->activeSelf());
  EXPECT_TRUE(failPanel->activeSelf());
  EXPECT_EQ(world.prefs().getInt("Coins"), 1000);
  EXPECT_EQ(world.prefs().getInt("Level"), 1);
  EXPECT_EQ(world.prefs().getInt("Enemy"), 1);
}

}  // namespace
}  // namespace match_test
