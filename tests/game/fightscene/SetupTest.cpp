// The fight scene setup: starting values by level and practice, the rig index rule, the
// ratings, the links it makes, and saved values it has to correct.
#include <cmath>
#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

using SetupTest = MatchFixture;

// One pair of saved values and the fight it must lead to. The expected numbers hold only for base
// values of 30, which the test sets itself.
struct LevelCase {
  const char* name;
  int practice, level;
  float enemyHealth, enemyStamina, playerHealth, playerStamina;
  const char* label;
};

class Levels : public MatchFixture, public ::testing::WithParamInterface<LevelCase> {};

// Every base value is b = 30 here.
TEST_P(Levels, RaiseTheStartingValues) {
  const LevelCase& c = GetParam();
  world.prefs().setInt("Pratice", c.practice);
  world.prefs().setInt("Level", c.level);
  // The fixture gives these four fields 100 and calls configure after that, so the 30 set here is
  // what the setup reads.
  configure = [](MatchFixture& f) { f.ui->HealthEnemy = f.ui->HealthPlayer = f.ui->StamnaEnemy = f.ui->StamnaPlayer = 30.0f; };
  run();
  EXPECT_EQ(enemyStats().Health, c.enemyHealth);
  EXPECT_EQ(enemyStats().Stamina, c.enemyStamina);
  EXPECT_EQ(playerStats().Health, c.playerHealth);
  EXPECT_EQ(playerStats().Stamina, c.playerStamina);
  EXPECT_EQ(levelLabel->text, c.label);
  // Both bars of a fighter range over its starting health, so a blow always shows.
  for (engine::Slider* bar : {healthBar, staminaBar}) {
    EXPECT_EQ(bar->minValue(), 0.0f);
    // Starting health is the top of the stamina bar too: at level 2 the player has 40 stamina, yet
    // both bars end at 50.
    EXPECT_EQ(bar->maxValue(), c.playerHealth);
  }
  for (engine::Slider* bar : {enemyHealthBar, enemyStaminaBar}) {
    EXPECT_EQ(bar->minValue(), 0.0f);
    EXPECT_EQ(bar->maxValue(), c.enemyHealth);
  }
  EXPECT_EQ(healthBar->value(), c.playerHealth);
}

// The rows fit 5 more per level for the opponent's values and the player's stamina, and 10 more
// for the player's health, from level 2 on: level 7 gives 30 + 7 * 5 = 65 and 30 + 7 * 10 = 100.
// The label is the level plus one. Only a saved 1 turns practice on; with 2 the level counts as
// usual.
INSTANTIATE_TEST_SUITE_P(
    Progress, Levels,
    // Levels 0 and 1 leave the label as the HUD built it.
    ::testing::Values(LevelCase{"Level0", 0, 0, 30, 30, 30, 30, "1"},
                      LevelCase{"Level1", 0, 1, 30, 30, 30, 30, "1"},
                      LevelCase{"Level2", 0, 2, 40, 40, 50, 40, "3"},
                      LevelCase{"Level7", 0, 7, 65, 65, 100, 65, "8"},
                      LevelCase{"Practice", 1, 7, 1e11f, 1e11f, 1e11f, 1e11f, "PRATICE"},
                      LevelCase{"PracticeOtherValue", 2, 2, 40, 40, 50, 40, "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// From level 2 on the player's health bar moves as soon as the player takes a blow.
TEST_F(SetupTest, TheHealthBarShowsABlowFromLevelTwo) {
  world.prefs().setInt("Level", 2);
  run();
  // The base is the fixture's 100 here, so level 2 starts the player at 100 + 2 * 10 = 120. A bar
  // that ended at 100 would still look full at 115.
  const float full = healthBar->value();
  playerStats().Health -= 5.0f;
  run();
  EXPECT_EQ(healthBar->value(), full - 5.0f);
  EXPECT_LT(healthBar->normalizedValue(), 1.0f);
}

// The saved fighter numbers, then the positions in playerRigs and enemyRigs that the setup must
// pick from them. An enemy of -1 means that the key is not saved.
struct IndexCase {
  int player, enemy;
  int playerRig, enemyRig;
};

class RigIndex : public MatchFixture, public ::testing::WithParamInterface<IndexCase> {};

// The opponent's rig is 14 minus the saved Enemy, and one higher when that equals the player's
// index. Player 5 with Enemy 8 gives 14 - 8 = 6 at once; Enemy 9 gives 5, which is taken, and so 6
// as well.
TEST_P(RigIndex, NeverMeetsThePlayersOwnIndex) {
  const IndexCase& c = GetParam();
  world.prefs().setInt("Player", c.player);
  // Writing -1 would be a different case: a negative number is corrected and logged, and this test
  // expects an empty log.
  if (c.enemy >= 0) world.prefs().setInt("Enemy", c.enemy);
  run();
  // These two assert rather than expect, because the checks below read both fighters and would go
  // through a wrong or null one.
  ASSERT_EQ(player(), playerRigs[c.playerRig].fighter);
  ASSERT_EQ(enemy(), enemyRigs[c.enemyRig].fighter);
  EXPECT_TRUE(playerRigs[c.playerRig].root->activeSelf());
  EXPECT_TRUE(enemyRigs[c.enemyRig].root->activeSelf());
  EXPECT_TRUE(director->activeSelf());
  // Counting over both lists proves that every rig not chosen is off, which the two checks above
  // cannot show.
  int shown = 0;
  for (const Rig& r : playerRigs) shown += r.root->activeSelf();
  for (const Rig& r : enemyRigs) shown += r.root->activeSelf();
  EXPECT_EQ(shown, 2);
  // The records lead to each other; the opponent takes the scene's trackers and its place.
  EXPECT_EQ(playerStats().Target, &enemy()->transform());
  EXPECT_EQ(enemyStats().Target, &player()->transform());
  EXPECT_EQ(enemyStats().CineTracker, &enemyCine->transform());
  EXPECT_EQ(playerStats().CineTracker, &playerRigs[c.playerRig].cine->transform());
  EXPECT_EQ(enemyPosition->transform().parent(), &enemy()->transform());
  // The fixture put enemyPosition kDistance along z from the player's spot, and the chosen rig
  // must have been moved there.
  EXPECT_NEAR(enemyRigs[c.enemyRig].root->transform().position().z - playerRigs[c.playerRig].root->transform().position().z,
              kDistance, 1e-5f);
  EXPECT_TRUE(logLines().empty());
}

// A missing Enemy counts as 0, hence rig 14. When the player is 14 too, the step up reaches 15, so
// the opponent's list needs one rig more than the numbers 0 to 14 would suggest.
INSTANTIATE_TEST_SUITE_P(Progress, RigIndex,
                         ::testing::Values(IndexCase{0, -1, 0, 14},   // a fresh install
                                           IndexCase{14, -1, 14, 15},  // ... with fighter 14: its own rig
                                           IndexCase{5, 9, 5, 6},      // 14 - 9 is the player's own index
                                           IndexCase{5, 8, 5, 6}, IndexCase{3, 14, 3, 0},
                                           IndexCase{0, 14, 0, 1}, IndexCase{7, 7, 7, 8}),
                         [](const auto& info) {
                           return "Player" + std::to_string(info.param.player) + "Enemy" +
                                  (info.param.enemy < 0 ? std::string("Missing") : std::to_string(info.param.enemy));
                         });

// One wrong value under one key, with the other keys left unsaved. The flag real picks the type it
// is stored as; otherwise value is cast to int.
struct BadCase {
  const char* name;
  const char* key;
  bool real;
  float value;
  int playerRig, enemyRig;
  float playerHealth;  // with base values 30
  const char* logged;  // a piece of the log line
};

class BadSavedValues : public MatchFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSavedValues, AreCorrectedAndReported) {
  const BadCase& c = GetParam();
  if (c.real)
    world.prefs().setReal(c.key, c.value);
  else
    world.prefs().setInt(c.key, static_cast<int>(c.value));
  configure = [](MatchFixture& f) { f.ui->HealthEnemy = f.ui->HealthPlayer = f.ui->StamnaEnemy = f.ui->StamnaPlayer = 30.0f; };
  run();
  EXPECT_EQ(player(), playerRigs[c.playerRig].fighter);
  EXPECT_EQ(enemy(), enemyRigs[c.enemyRig].fighter);
  EXPECT_EQ(playerStats().Health, c.playerHealth);
  // Exactly one line: a single bad value must not be reported twice, nor cause a second
  // correction. The assert also guards the reads of element 0 below.
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find(std::string("\"") + c.key + "\""), std::string::npos) << logLines()[0];
  EXPECT_NE(logLines()[0].find(c.logged), std::string::npos) << logLines()[0];
  // The store keeps what it held.
  if (c.real)
    EXPECT_EQ(world.prefs().getReal(c.key), c.value);
  else
    EXPECT_EQ(world.prefs().getInt(c.key), static_cast<int>(c.value));
  // Further frames must not repeat the report.
  run(5);
  EXPECT_EQ(logLines().size(), 1u);
}

// Whole numbers are clamped and reals rounded: 20 becomes 14, 3.7 becomes 4, 2.4 becomes 2. The
// rigs follow from the corrected value: player 14 meets the default opponent 14, which moves to
// 15, and Enemy 2.0 gives 14 - 2 = 12. Level 2.4 counts as 2, so health is 30 + 2 * 10 = 50.
INSTANTIATE_TEST_SUITE_P(
    Store, BadSavedValues,
    ::testing::Values(BadCase{"PlayerTooHigh", "Player", false, 20, 14, 15, 30, "outside 0 to 14; the fight uses 14"},
                      BadCase{"PlayerNegative", "Player", false, -3, 0, 14, 30, "outside 0 to 14; the fight uses 0"},
                      BadCase{"PlayerReal", "Player", true, 3.7f, 4, 14, 30, "holds the real 3.7"},
                      BadCase{"EnemyNegative", "Enemy", false, -2, 0, 14, 30, "the fight uses 0"},
                      BadCase{"EnemyReal", "Enemy", true, 2.0f, 0, 12, 30, "holds the real 2"},
                      BadCase{"LevelNegative", "Level", false, -4, 0, 14, 30, "the fight uses 0"},
                      BadCase{"LevelReal", "Level", true, 2.4f, 0, 14, 50, "holds the real 2.4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupTest, RatingsComeFromTheStoreAndAtRandomForTheOpponent) {
  world.prefs().setReal("Specifacations1", 20.0f);
  world.prefs().setReal("Specifacations2", 40.5f);
  world.prefs().setReal("Specifacations3", 250.0f);  // beyond the slider's range
  run();
  // Whole ratings print without decimals, 250 is cut to the slider's end at 100, and a missing key
  // reads as 0.
  const char* shown[] = {"20", "40.5", "100", "0"};  // the fourth is missing
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(ratingTexts[k]->text, shown[k]) << k;
    // The opponent's ratings are drawn, so only their limits can be checked: whole numbers from 20
    // to 79. Being whole, they can be cast to int for the text without losing anything.
    const float v = enemyRatings[k]->value();
    EXPECT_GE(v, 20.0f);
    EXPECT_LE(v, 79.0f);
    EXPECT_EQ(v, std::floor(v));
    EXPECT_EQ(enemyRatingTexts[k]->text, std::to_string(static_cast<int>(v)));
  }
}

}  // namespace
}  // namespace match_test
