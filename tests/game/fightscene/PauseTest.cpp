// Pause and resume, restart and home, and the keys and focus loss that pause the fight.
#include <string>

#include "engine/input/InjectionDevice.h"
#include "game/fightscene/GameuiManager.h"
#include "game/fightscene/PauseShortcuts.h"
#include "game/match/FKManage.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

using PauseTest = MatchFixture;

TEST_F(PauseTest, StopsGameTimeAndHidesTheCrowdUntilResumed) {
  run();
  ui->PauseBtnClick();
  EXPECT_EQ(world.time().effectiveScale(), 0.0f);
  EXPECT_TRUE(pausePanel->activeSelf());
  EXPECT_FALSE(crowd->activeSelf());
  const float wait = fk->WaitTimer;
  run(120);
  EXPECT_EQ(fk->WaitTimer, wait);
  ui->ResumeBtnClick();
  EXPECT_EQ(world.time().effectiveScale(), 1.0f);
  EXPECT_FALSE(pausePanel->activeSelf());
  EXPECT_TRUE(crowd->activeSelf());
  run();
  EXPECT_LT(fk->WaitTimer, wait);
}

TEST_F(PauseTest, RestartAndHomeChangeSceneFourGameSecondsLater) {
  struct Case {
    const char* button;
    const char* scene;
  } cases[] = {{"ClickRestart", "GamePlay"}, {"ClickHome", "mainMenue"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    world.scenes().load("GamePlay");
    run();
    const int loads = world.scenes().loadsCompleted();
    ui->PauseBtnClick();
    ASSERT_TRUE(ui->sendMessage(c.button));
    // Time runs again at once; the pause panel stays under the loading screen.
    EXPECT_EQ(world.time().effectiveScale(), 1.0f);
    EXPECT_TRUE(loadingPanel->activeSelf());
    EXPECT_TRUE(pausePanel->activeSelf());
    run(239);
    EXPECT_EQ(world.scenes().loadsCompleted(), loads);
    run(3);
    EXPECT_EQ(world.scenes().loadsCompleted(), loads + 1);
    EXPECT_EQ(world.scenes().activeName(), c.scene);
  }
}

TEST_F(PauseTest, ARestartRunsTheSetupAgainWithTheSavedProgress) {
  run();
  ui->gameCompleat();
  ui->ClickRestart();
  run(250);
  // The new scene's setup has read "Enemy" 1: opponent rig 13.
  ASSERT_NE(enemy(), nullptr);
  EXPECT_EQ(enemy(), enemyRigs[13].fighter);
  EXPECT_FALSE(winPanel->activeSelf());
}

class Shortcuts : public MatchFixture {
 protected:
  // The scene's own shortcuts, on the HUD.
  Shortcuts() : keys(world.input()) {
    configure = [this](MatchFixture& f) { shortcuts = f.scene.hud->getComponent<game::PauseShortcuts>(); };
    run();
  }
  void press(const char* key) {
    keys.key(key, true);
    run();
    keys.key(key, false);
    run();
  }
  engine::InjectionDevice keys;
  game::PauseShortcuts* shortcuts = nullptr;
};

TEST_F(Shortcuts, EscapeAndStartToggleThePause) {
  for (const char* key : {"Escape", "Pad.Start"}) {
    SCOPED_TRACE(key);
    press(key);
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_EQ(world.time().effectiveScale(), 0.0f);
    press(key);
    EXPECT_FALSE(pausePanel->activeSelf());
    EXPECT_EQ(world.time().effectiveScale(), 1.0f);
  }
}

TEST_F(Shortcuts, LosingFocusPausesAndRegainingItDoesNotResume) {
  ASSERT_TRUE(shortcuts->sendMessage("OnApplicationFocus", engine::MessageArg::ofInt(0)));
  EXPECT_TRUE(pausePanel->activeSelf());
  EXPECT_EQ(world.time().effectiveScale(), 0.0f);
  shortcuts->sendMessage("OnApplicationFocus", engine::MessageArg::ofInt(1));
  EXPECT_TRUE(pausePanel->activeSelf());
}

// Over either end screen Escape is the way back, as its HOME button; Start and a focus loss
// neither pause nor leave. Over the loading screen no key starts anything more.
TEST_F(Shortcuts, EscapeOverTheResultsGoesHomeAndNothingElseActsThere) {
  for (const char* end : {"gameCompleat", "gameFailed"}) {
    SCOPED_TRACE(end);
    world.scenes().load("GamePlay");
    run();
    ASSERT_TRUE(ui->sendMessage(end));
    press("Pad.Start");
    shortcuts->sendMessage("OnApplicationFocus", engine::MessageArg::ofInt(0));
    EXPECT_FALSE(pausePanel->activeSelf());
    EXPECT_FALSE(loadingPanel->activeSelf());
    EXPECT_EQ(world.time().effectiveScale(), 1.0f);

    const int loads = world.scenes().loadsCompleted();
    press("Escape");
    EXPECT_TRUE(loadingPanel->activeSelf());
    EXPECT_FALSE(pausePanel->activeSelf());
    press("Escape");  // a second press over the loading screen changes nothing
    run(240);
    EXPECT_EQ(world.scenes().loadsCompleted(), loads + 1);
    EXPECT_EQ(world.scenes().activeName(), "mainMenue");
  }
}

}  // namespace
}  // namespace match_test
