// The end screens: a win counted once, the opponent moving on, a loss that changes nothing,
// and both screens in one frame.
#include <array>
#include <set>
#include <string>

#include "engine/ui/Text.h"
#include "game/fighter/BlowTally.h"
#include "game/fightscene/GameuiManager.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

using ResultsTest = MatchFixture;

// One call a frame for 50 frames: a reward paid on each call would leave 100 + 50 * 1000 = 50100
// coins, while a single payment gives 1100. Level and Enemy also move one step only.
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
  // No blow was thrown: every row says so.
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(resultPlayer[k]->text, "0");
    EXPECT_EQ(resultEnemy[k]->text, "0");
  }
}

// The rows are the fight's own: thrown, landed, the other's blows this guard took, accuracy.
TEST(ResultRows, AreTheFightsTallies) {
  engine::World w;
  game::BlowTally& mine = w.create("a").addComponent<game::BlowTally>();
  game::BlowTally& theirs = w.create("b").addComponent<game::BlowTally>();
  mine.thrown = 20, mine.landed = 12, mine.blocked = 3;
  theirs.thrown = 3, theirs.landed = 2, theirs.blocked = 1;
  // The third row is read from the second argument: theirs.blocked is 1, so the first side shows 1
  // and not its own 3. Accuracy is landed over thrown in percent, here 12 / 20 = 60.
  EXPECT_EQ(game::GameuiManager::resultRows(&mine, &theirs), (std::array<int, 4>{20, 12, 1, 60}));
  EXPECT_EQ(game::GameuiManager::resultRows(&theirs, &mine), (std::array<int, 4>{3, 2, 3, 67}));  // 66.7 rounds up
  // Missing tallies count as no blows, and accuracy is then 0, with no division by zero blows
  // thrown.
  EXPECT_EQ(game::GameuiManager::resultRows(nullptr, nullptr), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(ResultsTest, TheLastOpponentLeadsToARandomOne) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::World w(seed);
    w.log().setStderr(false);
    w.prefs().setInt("Enemy", 14);
    engine::GameObject& o = w.create("GameUI");
    auto& m = o.addComponent<game::GameuiManager>();
    // No links were set and no frame has run, so the win has to be saved without panels or labels
    // to show it on.
    m.gameCompleat();
    const int e = w.prefs().getInt("Enemy");
    EXPECT_GE(e, 0);
    EXPECT_LE(e, 13);
    seen.insert(e);
  }
  // A fixed choice would give one value; more than five in 40 seeds show that the draw follows the
  // world's seed.
  EXPECT_GT(seen.size(), 5u);
}

TEST_F(ResultsTest, ALossChangesNothingSaved) {
  world.prefs().setInt("Coins", 500);
  world.prefs().setInt("Level", 2);
  run();
  for (int k = 0; k < 10; ++k) ui->gameFailed();
  EXPECT_EQ(world.prefs().getInt("Coins"), 500);
  EXPECT_EQ(world.prefs().getInt("Level"), 2);
  // The key was never written here, so a loss must not even store a default.
  EXPECT_FALSE(world.prefs().hasKey("Enemy"));
  EXPECT_TRUE(failPanel->activeSelf());
  EXPECT_FALSE(winPanel->activeSelf());
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(resultPlayer[k]->text, "0");
}

TEST_F(ResultsTest, BothScreensInOneFrameFillTheRowsOnce) {
  run();
  ui->gameCompleat();
  std::string rows;
  // The spaces keep the rows apart: without them 1, 11 and 11, 1 would compare equal.
  for (auto* t : resultPlayer) rows += t->text + " ";
  ui->gameFailed();
  std::string after;
  for (auto* t : resultPlayer) after += t->text + " ";
  EXPECT_EQ(rows, after);
  EXPECT_TRUE(winPanel->activeSelf());
  EXPECT_TRUE(failPanel->activeSelf());
  // The store began empty and a missing number counts as 0, so one win gives 0 + 1000 coins, level
  // 1 and opponent 1.
  EXPECT_EQ(world.prefs().getInt("Coins"), 1000);
  EXPECT_EQ(world.prefs().getInt("Level"), 1);
  EXPECT_EQ(world.prefs().getInt("Enemy"), 1);
}

}  // namespace
}  // namespace match_test
