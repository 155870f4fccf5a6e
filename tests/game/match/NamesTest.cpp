// The fighters' names: banners at the start, and two seconds after the match has started the
// four labels, letter-spaced with the "(AI)" mark and upper-cased.
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

// The HUD builds the name labels empty; they stay so until the names are written.
constexpr const char* kUnwritten = "";

TEST(NameSpacing, PutsOneSpaceAfterEveryCharacter) {
  struct Case {
    const char* name;
    const char* spaced;
  } cases[] = {
      {"Ann", "A n n "},
      {"", ""},
      {"Player Name Offline", "P l a y e r   N a m e   O f f l i n e "},
      {"Zo\xC3\xAB", "Z o \xC3\xAB "},  // a two-byte character stays whole
  };
  for (const Case& c : cases) EXPECT_EQ(game::FKManage::spaced(c.name), c.spaced) << c.name;
}

TEST(NameUpperCase, UpperCasesEveryLetterTheFontDraws) {
  struct Case {
    const char* name;
    const char* upper;
  } cases[] = {
      {"a n n (AI)", "A N N (AI)"},
      {"Zo\xC3\xAB", "ZO\xC3\x8B"},                  // ë -> Ë
      {"\xC3\xA0\xC3\xBE\xC3\x80", "\xC3\x80\xC3\x9E\xC3\x80"},  // à, þ, À
      {"Stra\xC3\x9F" "e", "STRASSE"},                // ß has no one-letter capital
      {"\xC3\xB7 \xC3\xBF \xC2\xB5", "\xC3\xB7 \xC3\xBF \xC2\xB5"},  // ÷ is no letter; Ÿ and Μ are not drawn
      {"\xE2\x80\x94x", "\xE2\x80\x94X"},            // a dash stays whole
  };
  for (const Case& c : cases) EXPECT_EQ(game::FKManage::upper(c.name), c.upper) << c.name;
}

struct NameCase {
  const char* name;
  bool onlineReward;
  std::vector<std::string> randomNames;
  const char* sceneName2;
  const char* banner1;
  const char* banner2;
  const char* label1;  // Player1NameUI
  const char* label2;  // Player2NameUI
  const char* plain1;  // Player1NameUI2
  const char* plain2;  // Player2NameUI2
};

class Names : public MatchFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, AreWrittenTwoSecondsAfterTheMatchStarts) {
  const NameCase& c = GetParam();
  configure = [&c](MatchFixture& f) {
    f.fk->MatchStarted = true;
    f.fk->OnlineReward = c.onlineReward;
    f.fk->Player1Name = "Scene One";
    f.fk->Player2Name = c.sceneName2;
    f.fk->RandomPlayerName = c.randomNames;
    // The director's own draw, from the list the case gives it, not the chosen rig's name.
    f.ui->EnemyNames.clear();
  };
  run();
  EXPECT_EQ(banner1->text, c.banner1);
  EXPECT_EQ(banner2->text, c.banner2);
  run(117);
  EXPECT_EQ(nameLabels[0]->text, kUnwritten);
  run(4);
  EXPECT_EQ(nameLabels[0]->text, c.label1);
  EXPECT_EQ(nameLabels[1]->text, c.label2);
  EXPECT_EQ(nameLabels[2]->text, c.plain1);
  EXPECT_EQ(nameLabels[3]->text, c.plain2);
}

// Every opponent rig of the test scene carries the computer opponent, the player's none; with
// a fresh store the player is rig 0 and the opponent rig 14.
INSTANTIATE_TEST_SUITE_P(
    Scenes, Names,
    ::testing::Values(
        NameCase{"DrawnName", false, {"Ann"}, "Kept", "Player Name Offline", "Ann",
                 "P L A Y E R   N A M E   O F F L I N E ", "A N N (AI)", "PLAYER NAME OFFLINE", "ANN"},
        NameCase{"EmptyListKeepsTheSceneName", false, {}, "", "Player Name Offline", "",
                 "P L A Y E R   N A M E   O F F L I N E ", "(AI)", "PLAYER NAME OFFLINE", ""},
        // Online: the banners keep the scene's names, the labels take the objects' names (the
        // fighters are named after their looks: 0 and 14 here).
        NameCase{"Online", true, {}, "Scene Two", "Scene One", "Scene Two", "F I N N   H A R L O W ",
                 "M A G N U S   T H O R N E (AI)", "FINN HARLOW", "MAGNUS THORNE"}),
    [](const auto& info) { return std::string(info.param.name); });

using NamesTest = MatchFixture;

TEST_F(NamesTest, WaitForTheMatchAndHoldInAPause) {
  configure = [](MatchFixture& f) { f.fk->MatchStarted = false; };
  run(200);
  EXPECT_EQ(nameLabels[1]->text, kUnwritten);
  fk->MatchStarted = true;
  run(60);
  ui->PauseBtnClick();
  run(600);
  EXPECT_EQ(nameLabels[1]->text, kUnwritten);
  ui->ResumeBtnClick();
  run(62);
  EXPECT_NE(nameLabels[1]->text, kUnwritten);
}

}  // namespace
}  // namespace match_test
