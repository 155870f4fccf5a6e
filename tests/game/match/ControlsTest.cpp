// The control schemes, the on-screen buttons and the glove touch at the start of the round.
#include <set>
#include <string>

#include "engine/core/Messages.h"
#include "game/fighter/IKControl.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "game/touch/LeftAndroidController.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

using ControlsTest = MatchFixture;

// Only the value 1 sets a flag; every other value clears it. The list returns to 1 before the 0,
// so that both 2 and 0 are seen to clear a flag that was set.
TEST_F(ControlsTest, ButtonsSetTheIntentOnlyForOne) {
  run();
  struct Case {
    const char* message;
    // A pointer to member lets one loop check all four flags on the same record.
    bool game::User_Stats::*flag;
  } buttons[] = {{"PunchFunc", &game::User_Stats::Punch},
                 {"KickFunc", &game::User_Stats::Kick},
                 {"BlockFunc", &game::User_Stats::Block},
                 {"DodgeFunc", &game::User_Stats::Dodge}};
  game::User_Stats& p = playerStats();
  for (const Case& b : buttons) {
    SCOPED_TRACE(b.message);
    for (auto [value, set] : {std::pair{1, true}, {2, false}, {1, true}, {0, false}, {-1, false}}) {
      // Going through the message name tests the link from name to method as well as the method.
      ASSERT_TRUE(fk->sendMessage(b.message, engine::MessageArg::ofInt(value)));
      EXPECT_EQ(p.*b.flag, set) << value;
    }
  }
}

// Only a 1 flips the guard. The release leaves it alone, or the guard would drop as soon as the
// button came up; a 2 does nothing either. So the guard goes up with the first press, down with
// the second and up with the third.
TEST_F(ControlsTest, WithBlockToggleEachPressOfTheBlockButtonFlipsTheGuard) {
  run();
  fk->BlockToggle = true;
  game::User_Stats& p = playerStats();
  // Press (1) and release (0), as the on-screen button sends them.
  for (auto [value, guard] : {std::pair{1, true}, {0, true}, {2, true}, {1, false}, {0, false}, {1, true}}) {
    fk->BlockFunc(value);
    EXPECT_EQ(p.Block, guard) << value;
  }
}

// A press draws styleID from 0 to 4. If the five are equally likely, the chance that 60 presses
// miss one is about 5 * 0.8^60, or 8 in a million, so the check for all five is not a matter of
// luck.
TEST_F(ControlsTest, PunchAndKickButtonsDrawTheStyleAsTheKeyboardDoes) {
  run();
  game::User_Stats& p = playerStats();
  for (const char* button : {"PunchFunc", "KickFunc"}) {
    SCOPED_TRACE(button);
    std::set<int> styles;
    for (int i = 0; i < 60; ++i) {
      ASSERT_TRUE(fk->sendMessage(button, engine::MessageArg::ofInt(1)));
      ASSERT_GE(p.styleID, 0);
      ASSERT_LT(p.styleID, 5);
      styles.insert(p.styleID);
      // Kept before the release, which must leave the style of the blow just started as it is.
      const int drawn = p.styleID;
      ASSERT_TRUE(fk->sendMessage(button, engine::MessageArg::ofInt(0)));
      EXPECT_EQ(p.styleID, drawn) << "a release draws nothing";
    }
    EXPECT_EQ(styles.size(), 5u) << "all five variants of the blow";
  }
}

// A control scheme and what it must switch on. The last two fields are the movement that reaches
// the player's record while the joystick is held at one fixed place.
struct SchemeCase {
  const char* name;
  game::ControlSetUp scheme;
  bool keyboardHelp, touchControls, setInput;
  float speed, dir;  // with the joystick pushed to (0.5, -0.25)
};

class Schemes : public MatchFixture, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(Schemes, DecideWhoFeedsThePlayersFighter) {
  const SchemeCase& c = GetParam();
  game::LeftAndroidController* stick = nullptr;
  // The stick is captured by reference because configure runs only when the first frame builds the
  // scene; until then the pointer is null.
  configure = [&c, &stick](MatchFixture& f) {
    f.fk->ControlScheme = c.scheme;
    // A wait this long keeps the round from starting, so the scheme alone decides what is seen.
    f.fk->WaitTimer = 1000.0f;
    stick = &f.world.create("Joystick").addComponent<game::LeftAndroidController>();
  };
  run();
  // With the Mobile scheme Dir takes x and Speed takes y with its sign turned: (0.5, -0.25) gives
  // Dir 0.5 and Speed 0.25. With Keyboard the joystick is ignored and both stay 0.
  stick->FinalDirection = {0.5f, -0.25f, 0.0f};
  run(3);
  EXPECT_EQ(keyboardHelp->activeSelf(), c.keyboardHelp);
  EXPECT_EQ(touchControls->activeSelf(), c.touchControls);
  EXPECT_EQ(playerStats().SetInput, c.setInput);
  EXPECT_FLOAT_EQ(playerStats().Speed, c.speed);
  EXPECT_FLOAT_EQ(playerStats().Dir, c.dir);
  // Letting go must stop the fighter in the next frame; the last push is not kept.
  stick->FinalDirection = glm::vec3(0.0f);
  run();
  EXPECT_EQ(playerStats().Speed, 0.0f);
  EXPECT_EQ(playerStats().Dir, 0.0f);
  // A later change of scheme does not show or hide the control objects again.
  fk->ControlScheme = c.scheme == game::ControlSetUp::Keyboard ? game::ControlSetUp::Mobile : game::ControlSetUp::Keyboard;
  run();
  EXPECT_EQ(keyboardHelp->activeSelf(), c.keyboardHelp);
}

INSTANTIATE_TEST_SUITE_P(
    ControlSetUp, Schemes,
    ::testing::Values(SchemeCase{"Keyboard", game::ControlSetUp::Keyboard, true, false, true, 0.0f, 0.0f},
                      SchemeCase{"Mobile", game::ControlSetUp::Mobile, false, true, false, 0.25f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// What each scheme hands back to the player once the round runs. Before and after it, both schemes
// must hold the player still.
struct HoldCase {
  const char* name;
  game::ControlSetUp scheme;
  bool setInputInRound;
  float speedInRound;  // with the joystick pushed to (0.5, -0.25)
};

class HeldOutsideTheRound : public MatchFixture, public ::testing::WithParamInterface<HoldCase> {};

// Follows one player through the wait, the round and the knock-out. In the wait, input that comes
// straight into the record, by a button or from the joystick must all be gone after one frame.
TEST_P(HeldOutsideTheRound, ThePlayerWaitsForTheRoundAndStopsAtTheEnd) {
  const HoldCase& c = GetParam();
  game::LeftAndroidController* stick = nullptr;
  configure = [&c, &stick](MatchFixture& f) {
    f.fk->ControlScheme = c.scheme;
    // The fixture turns this off for the other tests, so it has to be set here.
    f.fk->holdPlayerOutsideRound = true;
    f.fk->WaitTimer = 0.5f;
    stick = &f.world.create("Joystick").addComponent<game::LeftAndroidController>();
  };
  run();
  stick->FinalDirection = {0.5f, -0.25f, 0.0f};
  playerStats().Kick = true;
  fk->PunchFunc(1);
  run();
  EXPECT_FALSE(playerStats().SetInput);
  EXPECT_FALSE(playerStats().Kick);
  EXPECT_FALSE(playerStats().Punch);
  EXPECT_EQ(playerStats().Speed, 0.0f);
  // At about 60 frames a second, 40 frames last some 0.67 s, which is past the 0.5 s wait.
  run(40);
  ASSERT_TRUE(fk->RoundStarted);
  EXPECT_EQ(playerStats().SetInput, c.setInputInRound);
  EXPECT_FLOAT_EQ(playerStats().Speed, c.speedInRound);
  // The same button call that was wiped during the wait must now stay. It also leaves Punch set,
  // so that the end of the round has something to clear.
  fk->PunchFunc(1);
  EXPECT_TRUE(playerStats().Punch);
  knockOut(enemy());
  run(5);
  ASSERT_FALSE(fk->RoundStarted);
  EXPECT_FALSE(playerStats().SetInput);
  EXPECT_FALSE(playerStats().Punch);
}

INSTANTIATE_TEST_SUITE_P(ControlSetUp, HeldOutsideTheRound,
                         ::testing::Values(HoldCase{"Keyboard", game::ControlSetUp::Keyboard, true, 0.0f},
                                           HoldCase{"Mobile", game::ControlSetUp::Mobile, false, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Attacker { Nobody, Player, Opponent };

// Where the opponent stands and who attacks, with the state of the glove touch expected in two
// successive frames.
struct GloveCase {
  const char* name;
  float distance;
  Attacker attacker;
  bool friendlyStart;
  bool targetsInFirstFrame;  // left hands reach for the fist targets in the round's first frame
  bool targetsAfter;         // ... and in the frames after it
};

class GloveTouch : public MatchFixture, public ::testing::WithParamInterface<GloveCase> {};

// With no wait the round starts in the first frame. A null leftHandObj means that the hand no
// longer reaches for its fist target.
TEST_P(GloveTouch, EndsWhenCloseOrOnAnAttack) {
  const GloveCase& c = GetParam();
  configure = [&c](MatchFixture& f) {
    f.fk->WaitTimer = 0.0f;
    f.fk->FriendlyStart = c.friendlyStart;
    f.fk->BumpDistance = 1.5f;
    // This has to happen in configure, before the setup moves the chosen opponent to that place.
    f.placeOpponent(c.distance);
    // With a fresh store the player is rig 0 and the opponent rig 14.
    if (c.attacker == Attacker::Player) f.playerRigs[0].fighter->getComponent<game::User_Stats>()->Punch = true;
    // player() and enemy() are still null at this point, since the setup chooses them later in the
    // frame; hence the fixed rig numbers.
    if (c.attacker == Attacker::Opponent) f.enemyRigs[14].fighter->getComponent<game::User_Stats>()->Kick = true;
  };
  run();
  ASSERT_TRUE(fk->RoundStarted);
  auto* playerIK = player()->getComponent<game::IKControl>();
  auto* enemyIK = enemy()->getComponent<game::IKControl>();
  EXPECT_EQ(playerIK->leftHandObj, c.targetsInFirstFrame ? &fist1->transform() : nullptr);
  EXPECT_EQ(enemyIK->leftHandObj, c.targetsInFirstFrame ? &fist2->transform() : nullptr);
  run();
  EXPECT_EQ(playerIK->leftHandObj, c.targetsAfter ? &fist1->transform() : nullptr);
  EXPECT_EQ(enemyIK->leftHandObj, c.targetsAfter ? &fist2->transform() : nullptr);
}

// Distance is checked in the first frame and the limit itself counts as close: 1.5 ends the touch
// at once, 1.5001 does not. An attack ends it one frame later, so those two cases still have
// targets in the first frame.
INSTANTIATE_TEST_SUITE_P(
    Start, GloveTouch,
    ::testing::Values(GloveCase{"Apart", 3.0f, Attacker::Nobody, true, true, true},
                      GloveCase{"JustOutside", 1.5001f, Attacker::Nobody, true, true, true},
                      GloveCase{"ExactlyBumpDistance", 1.5f, Attacker::Nobody, true, false, false},
                      GloveCase{"OpponentKicks", 3.0f, Attacker::Opponent, true, true, false},
                      GloveCase{"PlayerPunches", 3.0f, Attacker::Player, true, true, false},
                      GloveCase{"NoFriendlyStart", 3.0f, Attacker::Nobody, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match_test
