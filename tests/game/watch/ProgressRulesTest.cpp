/*
 * Feeds the progress checker pairs of coins and level, step by step, and compares the fault it
 * reports with the one expected. The checker remembers the values of its last check, so each test
 * first makes a check that sets the starting point and then changes the store. The frame passed
 * along says which fight is on, whether a win is shown and whether it is practice, and that
 * decides if a rise is allowed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "game/menu/PrefKeys.h"
#include "game/watch/ProgressRules.h"

namespace {

using game::ProgressRules;
namespace keys = game::PrefKeys;

// An empty optional deletes the key, which the rules treat differently from a stored 0.
void put(engine::PrefStore& store, std::optional<int32_t> coins, std::optional<int32_t> level) {
  if (coins)
    keys::kCoins.write(store, *coins);
  else
    store.deleteKey(keys::kCoins.name());
  if (level)
    keys::kLevel.write(store, *level);
  else
    store.deleteKey(keys::kLevel.name());
}

constexpr ProgressRules::Frame kMenu{};
constexpr ProgressRules::Frame kWin{7, true, false};

// One step from a first-run store (100 coins, level 0) to the values given, in the frame given.
TEST(ProgressRules, EachStepIsJudgedByTheFrameItHappenedIn) {
  // A legal win raises both values in one step: coins by 1000, from 100 to 1100, and level by 1.
  // The other rows break one condition at a time.
  struct Case {
    const char* what;
    std::optional<int32_t> coins, level;
    ProgressRules::Frame frame;
    const char* fault;  // "" = keeps the rules
  } cases[] = {
      {"nothing changes", 100, 0, kMenu, ""},
      {"a win", 1100, 1, kWin, ""},
      {"coins fall", 99, 0, kMenu, "Coins fell from 100 to 99"},
      {"coins vanish", std::nullopt, 0, kMenu, "Coins vanished"},
      {"level falls", 100, -1, kMenu, "Level fell"},
      {"level by two", 1100, 2, kWin, "Level rose from 0 to 2, not by 1"},
      {"coins by 999", 1099, 1, kWin, "not by 1000"},
      {"coins alone", 1100, 0, kWin, "only one of coins and level rose"},
      {"level alone", 100, 1, kWin, "only one of coins and level rose"},
      {"in the menu", 1100, 1, kMenu, "outside a fight"},
      {"on a loss", 1100, 1, {7, false, false}, "no win shown"},
      {"in practice", 1100, 1, {7, true, true}, "practice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::PrefStore store;
    // New for each row, so neither remembered values nor a fight that has already paid carry over.
    ProgressRules rules;
    put(store, 100, 0);
    ASSERT_EQ(rules.check(store, kMenu), "");
    put(store, c.coins, c.level);
    const std::string fault = rules.check(store, c.frame);
    // The empty case needs its own comparison: find("") succeeds in any text, so a wrongly
    // reported fault would pass.
    if (*c.fault == '\0')
      EXPECT_EQ(fault, "");
    else
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

TEST(ProgressRules, KeysAppearOnlyWithTheirFirstRunValues) {
  struct Case {
    std::optional<int32_t> coins, level;
    const char* fault;
  } cases[] = {
      {std::nullopt, std::nullopt, ""},
      {100, 0, ""},
      {100, std::nullopt, ""},
      {1100, std::nullopt, "Coins appeared as 1100, not 100"},
      {std::nullopt, 1, "Level appeared as 1, not 0"},
  };
  for (const Case& c : cases) {
    engine::PrefStore store;
    ProgressRules rules;
    // Records both keys as absent, so the next check sees them appear rather than change. Even in
    // a winning frame a first value of 1100 is a fault; the pay needs a known value to rise from.
    ASSERT_EQ(rules.check(store, kMenu), "");
    put(store, c.coins, c.level);
    const std::string fault = rules.check(store, kWin);
    if (*c.fault == '\0')
      EXPECT_EQ(fault, "");
    else
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

TEST(ProgressRules, OneFightPaysOneWinAndAReloadedStoreMustHoldTheLastValues) {
  engine::PrefStore store;
  ProgressRules rules;
  put(store, 100, 0);
  ASSERT_EQ(rules.check(store, kMenu), "");
  put(store, 1100, 1);
  ASSERT_EQ(rules.check(store, kWin), "");
  put(store, 2100, 2);
  // Fight 7 has already paid, so a second correct-looking rise in it is a fault. The values are
  // still remembered: the next step to 3100 and 3 is judged from 2100 and 2, and passes.
  EXPECT_NE(rules.check(store, kWin).find("second win"), std::string::npos);
  put(store, 3100, 3);
  EXPECT_EQ(rules.check(store, {8, true, false}), "") << "the next fight may pay";
  // Fights 7 and 8 count; the refused rise between them does not.
  EXPECT_EQ(rules.wins(), 2);

  EXPECT_EQ(rules.checkReloaded(store), "");
  engine::PrefStore lost;
  put(lost, 2100, 2);
  // A reloaded store must match the last checked values exactly, here 3100 and 3, so one that is a
  // win behind counts as lost progress.
  EXPECT_NE(rules.checkReloaded(lost).find("Coins 2100, Level 2 where Coins 3100, Level 3"), std::string::npos);
}

}  // namespace
