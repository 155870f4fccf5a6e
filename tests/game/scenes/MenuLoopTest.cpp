// The consent screen and the main menu headless, built by their real builders beside the real
// fight scene, played with injected taps and keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/prefs/PrefStore.h"
#include "game/fighter/User_Stats.h"
#include "game/match/FKManage.h"
#include "game/menu/MainMenu.h"
#include "tests/game/scenes/MenuLoopFixture.h"

namespace {

int pref(const MenuLoop& g, const char* key) { return g.world->prefs().getInt(key); }
float real(const MenuLoop& g, const char* key) { return g.world->prefs().getReal(key); }

// A fresh store, accepted and on to the menu.
void reachMenu(MenuLoop& g) {
  // An ASSERT in a helper returns from the helper alone: the calling test records the failure but
  // carries on.
  g.start();
  g.tap("Accept");
  ASSERT_TRUE(g.runUntilScene("mainMenue", 5.0));
  // runUntilScene stops as soon as the menu is active, so one more frame runs before a test looks
  // at it.
  g.world->tick(MenuLoop::kFrame);
}

TEST(ConsentScreen, WaitsUntilAcceptedOrStoredThenLeavesForTheMenu) {
  struct Case {
    const char* name;
    int stored;  // -1: absent
    bool accept;
    bool leaves;
  };
  // Only a stored 1 counts as consent: 2 is kept as it is, yet the panel stays up just as for an
  // absent key.
  const Case cases[] = {{"fresh store", -1, false, false},
                        {"fresh store, accepted", -1, true, true},
                        {"consent stored", 1, false, true},
                        {"privacy 2 keeps the panel up", 2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuLoop g;
    // A leftover value, to show that the consent screen sets it back to 0.
    g.world->prefs().setInt("next", 5);
    if (c.stored >= 0) g.world->prefs().setInt("privacy", c.stored);
    g.start();
    EXPECT_EQ(pref(g, "next"), 0);
    EXPECT_EQ(pref(g, "privacy"), c.stored < 0 ? 0 : c.stored);
    if (c.accept) {
      g.run(1.0);
      g.tap("Accept");
      EXPECT_EQ(pref(g, "privacy"), 1);
    }
    // Read after the tap, so the wait is timed from acceptance, or from the first frame when
    // consent was stored. The tolerance of 0.05 s below is three frames, room for the part of the
    // wait already gone.
    const double from = g.world->time().scaledTime;
    EXPECT_EQ(g.shown("LoadingPanel"), c.leaves);
    EXPECT_EQ(g.shown("PrivacyPolicyPanel"), !c.leaves);
    // Brackets the wait of 4 s from both sides: still on the consent screen after 3.9 s, in the
    // menu by 4.2 s. The cases that must stay get 30 s more to prove it.
    g.run(3.9);
    EXPECT_EQ(g.scene(), "consent");
    const bool reached = g.runUntilScene("mainMenue", c.leaves ? 0.3 : 30.0);
    EXPECT_EQ(reached, c.leaves);
    if (reached) {
      EXPECT_NEAR(g.world->time().scaledTime - from, 4.0, 0.05);
    }
  }
}

TEST(ConsentScreen, ReadMoreOpensThePolicyAndTheBackKeyQuits) {
  MenuLoop g;
  g.start();
  g.tap("ReadMore");
  ASSERT_EQ(g.urls.opened(), std::vector<std::string>{MenuLoop::kPolicy});
  EXPECT_TRUE(g.shown("PrivacyPolicyPanel"));
  EXPECT_EQ(pref(g, "privacy"), 0);
  // Checked before the back key as well, so the quit seen afterwards can be put down to that key
  // alone.
  EXPECT_FALSE(g.world->quitRequested());
  g.back();
  EXPECT_TRUE(g.world->quitRequested());
}

TEST(MainMenu, FreshInstallKeysAndLabels) {
  MenuLoop g;
  reachMenu(g);
  for (auto [key, value] : {std::pair{"privacy", 1}, {"next", 0}, {"Level", 0}, {"Player", 0}, {"Coins", 100},
                            {"Pratice", 0}})
    EXPECT_EQ(pref(g, key), value) << key;
  // Asked with hasKey, since the key has to be absent and not merely stored as 0.
  EXPECT_FALSE(g.world->prefs().hasKey("Enemy"));
  // The ratings of fighter 0, the one a fresh store selects. Small whole numbers are exact as
  // floats, so plain equality holds.
  const float ratings[4] = {20, 40, 35, 20};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(real(g, ("Specifacations" + std::to_string(k + 1)).c_str()), ratings[k]);
  EXPECT_EQ(g.text("TotalCoin"), "100");
  // The label counts from one: a stored level of 0 reads as LEVEL 1.
  EXPECT_EQ(g.text("Level"), "LEVEL 1");
}

TEST(MainMenu, StoredKeysOutOfRangeAreCorrectedAndTheRatingsFollowTheStoredFighter) {
  MenuLoop g;
  // Stored consent skips the tap on Accept, so the menu is the first to meet the bad values below.
  g.world->prefs().setInt("privacy", 1);
  g.world->prefs().setInt("Player", 99);
  g.world->prefs().setInt("Coins", -50);
  // Stored as a real on purpose: the menu has to turn it into the integer 2, which counts as a
  // correction although the value is in range.
  g.world->prefs().setReal("Level", 2.0f);
  g.start();
  ASSERT_TRUE(g.runUntilScene("mainMenue"));
  // Fighters run from 0 to 14, so 99 comes down to the last one.
  EXPECT_EQ(pref(g, "Player"), 14);
  EXPECT_EQ(pref(g, "Coins"), 0);
  EXPECT_EQ(pref(g, "Level"), 2);
  EXPECT_EQ(g.text("TotalCoin"), "0");
  EXPECT_EQ(g.text("TextSpecifacations3"), "100");  // fighter 14's third rating
  int warnings = 0;
  for (const std::string& line : g.log) warnings += line.find("Saved progress") != std::string::npos;
  // One warning for each corrected key: Player, Coins and Level.
  EXPECT_EQ(warnings, 3);
}

TEST(MainMenu, ChoosingFighter13ShowsAndStoresItsRatingsAndTheFightMeetsTheNamedOpponent) {
  MenuLoop g;
  reachMenu(g);
  g.tap("Fighters");
  ASSERT_TRUE(g.shown("CharatorSelectionPanel"));
  EXPECT_FALSE(g.shown("MainPanel"));
  EXPECT_TRUE(g.shown("CameraCrator"));
  EXPECT_FALSE(g.shown("cameraMain"));
  g.tap("Fighter13");
  EXPECT_EQ(pref(g, "Player"), 13);
  // Used both as the expected label text and, through stof, as the expected stored number.
  const char* labels[4] = {"70", "90", "75", "95"};
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k + 1);
    EXPECT_EQ(real(g, ("Specifacations" + n).c_str()), std::stof(labels[k]));
    EXPECT_EQ(g.text("TextSpecifacations" + n), labels[k]);
  }
  // Counts active objects whose name starts with the prefix, which catches a previous fighter's
  // model left on beside the new one.
  int models = 0;
  for (engine::GameObject* o : g.world->objects())
    if (o->name().rfind("Charator ", 0) == 0 && o->activeSelf()) ++models;
  EXPECT_EQ(models, 1);
  // The chosen fighter's button stands out from the others.
  auto colour = [&](const char* name) { return g.find(name)->getComponent<engine::Button>()->color; };
  // Fighter14 is not chosen in this test, so its colour is the plain one to compare with. Fighter0
  // was selected on arrival and has to match it again once 13 is chosen.
  EXPECT_NE(colour("Fighter13"), colour("Fighter0"));
  EXPECT_EQ(colour("Fighter0"), colour("Fighter14"));
  g.tap("Fighter0");
  EXPECT_EQ(colour("Fighter13"), colour("Fighter14"));
  EXPECT_NE(colour("Fighter0"), colour("Fighter14"));
  g.tap("Fighter13");
  g.tap("Back");
  EXPECT_TRUE(g.shown("MainPanel"));
  EXPECT_TRUE(g.shown("cameraMain"));
  EXPECT_FALSE(g.shown("CameraCrator"));

  // Read before Play, while the menu's label still exists, to be compared with the name the fight
  // really uses.
  const std::string next = g.text("NextOpponent");
  g.tap("Play");
  EXPECT_TRUE(g.shown("LoadingPanel"));
  ASSERT_TRUE(g.runUntilScene("GamePlay", 6.0));
  g.world->tick(MenuLoop::kFrame);
  auto* fk = g.world->findObjectOfType<game::FKManage>();
  ASSERT_NE(fk, nullptr);
  EXPECT_EQ(next, "NEXT: " + fk->Player2Name);
}

TEST(MainMenu, PracticeLastsUntilTheMenuComesBack) {
  MenuLoop g;
  reachMenu(g);
  g.tap("Practice");
  EXPECT_EQ(pref(g, "Pratice"), 1);
  ASSERT_TRUE(g.runUntilScene("GamePlay", 6.0));
  g.run(1.0);
  g.back();  // Escape pauses the fight
  ASSERT_TRUE(g.shown("PausePanel"));
  g.tap("Home");
  ASSERT_TRUE(g.runUntilScene("mainMenue"));
  g.world->tick(MenuLoop::kFrame);
  EXPECT_EQ(pref(g, "Pratice"), 0);
  // The fight was left from its pause, so the clock has to be running again in the menu.
  EXPECT_EQ(g.world->time().timeScale, 1.0f);
}

TEST(MainMenu, TheBackKeyClosesPanelsThenLeavesForTheConsentScreen) {
  MenuLoop g;
  reachMenu(g);
  g.tap("Privacy");
  ASSERT_TRUE(g.shown("PrivacyPanel"));
  g.back();
  EXPECT_FALSE(g.shown("PrivacyPanel"));
  g.tap("Fighters");
  g.back();
  EXPECT_TRUE(g.shown("MainPanel"));
  EXPECT_FALSE(g.shown("CharatorSelectionPanel"));
  // Half a second more shows that the press which closed the panel was not also taken as leaving
  // the menu.
  g.run(0.5);
  EXPECT_EQ(g.scene(), "mainMenue");

  g.world->time().timeScale = 0.0f;  // as if a pause had been carried here
  g.back();
  EXPECT_EQ(g.scene(), "consent");
  EXPECT_EQ(g.world->time().timeScale, 1.0f);
  EXPECT_TRUE(g.shown("LoadingPanel"));
  // Consent is stored by now, so the consent screen passes straight to loading and returns to the
  // menu after its 4 s.
  ASSERT_TRUE(g.runUntilScene("mainMenue", 4.2));
}

TEST(MainMenu, NothingOpensOrQuitsWhileLoadingAndABadSceneChangesNothing) {
  MenuLoop g;
  reachMenu(g);
  auto* loader = g.world->findObjectOfType<game::MainMenu>();
  // No scene has this index, so the call must leave the panels and the loading state as they were.
  loader->OpenScene(9);
  EXPECT_TRUE(g.shown("MainPanel"));
  EXPECT_FALSE(g.shown("LoadingPanel"));
  EXPECT_FALSE(loader->isLoading());

  g.tap("Privacy");
  g.tap("ReadPolicy");
  // Sets the count at one while links still work; the same count at the end shows that the call
  // made during loading opened nothing.
  EXPECT_EQ(g.urls.opened().size(), 1u);
  g.tap("Close");
  // The focus rests on QUIT when the loading panel comes up over the menu: no key reaches it.
  g.world->system<engine::EventSystem>()->setSelected(g.find("Quit"));
  g.tap("Play");
  // Five keys at two frames each take about 0.17 s. With the 3.85 s below that is just over 4 s
  // since Play, the very end of the wait, where the loader must still refuse other actions.
  for (const char* k : {"Return", "Down", "Up", "Return", "Pad.A"}) {
    g.key(k);
    EXPECT_FALSE(g.world->quitRequested()) << k;
    if (g.focus()) {
      EXPECT_TRUE(g.focus()->transform().isChildOf(g.find("LoadingPanel")->transform())) << k;
    }
  }
  g.run(3.85);  // play was pressed 4 s ago
  ASSERT_TRUE(loader->isLoading());
  EXPECT_EQ(g.text("LoadingText").rfind("Loading ", 0), 0u);
  // Called directly, past the buttons, so the refusal has to come from the methods themselves and
  // not from the panel covering the menu.
  loader->OpenURL(MenuLoop::kPolicy);
  loader->QuitGame();
  EXPECT_EQ(g.urls.opened().size(), 1u);
  EXPECT_FALSE(g.world->quitRequested());
}

// Runs until the object of that name is shown (or the limit, in game seconds).
bool runUntilShown(MenuLoop& g, const char* name, double limit) {
  // The counterpart of runUntilScene for something that appears within a scene. The object need
  // not exist yet, since shown() is false for a missing one.
  const double end = g.world->time().scaledTime + limit;
  while (!g.shown(name) && g.world->time().scaledTime < end) g.world->tick(MenuLoop::kFrame);
  return g.shown(name);
}

TEST(MainMenu, AWonFightThenHomeShowsTheRaisedProgress) {
  MenuLoop g;
  reachMenu(g);
  g.tap("Play");
  ASSERT_TRUE(g.runUntilScene("GamePlay", 6.0));
  auto* fk = g.world->findObjectOfType<game::FKManage>();
  ASSERT_NE(fk, nullptr);
  while (!fk->RoundStarted) g.world->tick(MenuLoop::kFrame);
  fk->Enemy->getComponent<game::User_Stats>()->Health = 0.0f;  // the opponent goes down at once
  ASSERT_TRUE(runUntilShown(g, "WinPanel", 20.0));
  g.tap("Home");
  ASSERT_TRUE(g.runUntilScene("mainMenue", 6.0));
  g.world->tick(MenuLoop::kFrame);
  // The fresh store's 100 coins plus 1000 for the win. Level goes from 0 to 1, and Enemy, absent
  // on a fresh store, now exists.
  EXPECT_EQ(pref(g, "Coins"), 1100);
  EXPECT_EQ(pref(g, "Level"), 1);
  EXPECT_EQ(pref(g, "Enemy"), 1);
  EXPECT_EQ(g.text("TotalCoin"), "1100");
}

TEST(MainMenu, RestartingAPracticeFightKeepsItAPractice) {
  MenuLoop g;
  reachMenu(g);
  g.tap("Practice");
  ASSERT_TRUE(g.runUntilScene("GamePlay", 6.0));
  g.run(1.0);
  g.back();
  ASSERT_TRUE(g.shown("PausePanel"));
  g.tap("Restart");
  // GamePlay is active before and after a restart, so its name cannot show that one happened; the
  // count of completed loads can. The cap is on real time because the restart begins from a pause.
  const int loads = g.world->scenes().loadsCompleted();
  while (g.world->scenes().loadsCompleted() == loads && g.world->time().realTime < 60.0) g.world->tick(MenuLoop::kFrame);
  g.run(0.5);
  EXPECT_EQ(g.scene(), "GamePlay");
  EXPECT_EQ(pref(g, "Pratice"), 1);
  // Looked up only after the reload, since a pointer taken earlier would belong to the fight that
  // was replaced.
  auto* fk = g.world->findObjectOfType<game::FKManage>();
  ASSERT_NE(fk, nullptr);
  EXPECT_GT(fk->LocalPlayer->getComponent<game::User_Stats>()->Health, 1e9f) << "a practice fighter's health";
}

// On a small or a portrait window the consent box fills the screen's width rather than a
// third of it: its text stays readable, all of it on the screen, and Accept still takes a tap.
TEST(ConsentScreen, ReadableAndWhollyShownOnSmallAndPortraitWindows) {
  for (glm::vec2 screen : {glm::vec2(640, 360), glm::vec2(400, 720)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    MenuLoop g;
    // Set before start(), so the first frame is already laid out for this window.
    engine::EventSystem::install(*g.world).setScreenSize(screen);
    g.start();
    int lines = 0;
    for (const engine::UiDrawCommand& c : g.world->system<engine::EventSystem>()->drawList()) {
      EXPECT_GE(c.rect.min.x, 0.0f);
      EXPECT_LE(c.rect.max.x, screen.x);
      // The width checks above cover each draw command, boxes included; the font size matters only
      // for text that has something in it.
      if (c.kind != engine::UiDrawCommand::Kind::Text || c.text.empty()) continue;
      ++lines;
      EXPECT_GE(c.fontSize, 10.0f) << c.text;
    }
    // Keeps the loop from passing on an empty draw list.
    EXPECT_GE(lines, 4);
    g.tap("Accept");
    EXPECT_EQ(pref(g, "privacy"), 1);
  }
}

TEST(ConsentScreen, ASecondStartOnTheSameDataFolderSkipsIt) {
  // The process id keeps runs at the same time apart, and the removal clears what an earlier
  // process with that id may have left.
  const auto dir = std::filesystem::temp_directory_path() / ("ringside_second_start_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The block destroys the first world before the second opens the same folder. Both open it
    // before start(), because the consent screen looks at the store as it comes up.
    MenuLoop g;
    g.world->prefs().open(dir.string());
    reachMenu(g);
  }
  MenuLoop g;
  g.world->prefs().open(dir.string());
  g.start();
  EXPECT_FALSE(g.shown("PrivacyPolicyPanel"));
  EXPECT_TRUE(g.shown("LoadingPanel"));
  EXPECT_TRUE(g.runUntilScene("mainMenue", 4.2));
  std::filesystem::remove_all(dir);
}

TEST(MainMenu, QuitIsRequestedAfterTheFrameThatSavedTheChoice) {
  const auto dir = std::filesystem::temp_directory_path() / ("ringside_quit_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  MenuLoop g;
  g.world->prefs().open(dir.string());
  reachMenu(g);
  g.tap("Fighters");
  g.tap("Fighter13");
  g.tap("Back");
  g.tap("Quit");
  EXPECT_TRUE(g.world->quitRequested());
  // A second store reads the folder while the first world is still alive, so the choice must
  // already be on disk and cannot be waiting for the destructor.
  EXPECT_EQ(engine::PrefStore(dir.string()).getInt("Player"), 13);
  std::filesystem::remove_all(dir);
}

// Keyboard or pad only, from the consent screen to the fight: the focus is where the player
// needs it on every screen.
TEST(MainMenu, KeyboardOnlyAndPadOnlyRunsReachTheFight) {
  // No tap is used here, so each submit acts on whatever the screen itself focused, and a wrong
  // first focus shows up as a scene that is never reached.
  struct Hand {
    const char* name;
    const char* submit;
  };
  for (const Hand& h : {Hand{"keyboard", "Return"}, Hand{"pad", "Pad.A"}}) {
    SCOPED_TRACE(h.name);
    MenuLoop g;
    g.start();
    g.key(h.submit);  // accept has the focus
    ASSERT_TRUE(g.runUntilScene("mainMenue", 4.5));
    g.world->tick(MenuLoop::kFrame);
    // Stops the test before the name is read through a null focus.
    ASSERT_NE(g.focus(), nullptr);
    EXPECT_EQ(g.focus()->name(), "Play");
    g.key(h.submit);
    EXPECT_TRUE(g.runUntilScene("GamePlay", 4.5));
  }
}

TEST(MainMenu, TheKeyboardReachesEveryControlOfEveryPanel) {
  MenuLoop g;
  g.start();
  EXPECT_EQ(g.reachedByKeys("PrivacyPolicyPanel"), g.controlsOf("PrivacyPolicyPanel"));
  // The search leaves the focus wherever its last arrow took it, and Return would submit that
  // control.
  g.world->system<engine::EventSystem>()->setSelected(nullptr);
  g.world->tick(MenuLoop::kFrame);  // the focus goes back to the panel's first control, accept
  g.key("Return");
  ASSERT_TRUE(g.runUntilScene("mainMenue", 4.2));
  // Runs in step with the panel names below: entry i opens panel i, and the main panel is already
  // up.
  const std::function<void()> open[] = {[] {}, [&] { g.tap("Fighters"); }, [&] { g.tap("Privacy"); }};
  const char* panels[] = {"MainPanel", "CharatorSelectionPanel", "PrivacyPanel"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(panels[i]);
    open[i]();
    // Cleared so that the first tick of reachedByKeys lets the panel place its own focus, and the
    // search starts where a player would.
    g.world->system<engine::EventSystem>()->setSelected(nullptr);
    const std::set<std::string> controls = g.controlsOf(panels[i]);
    // Fifteen fighters and Back make 16. The minimum also keeps two empty sets from passing as
    // equal.
    EXPECT_GE(controls.size(), i == 1 ? 16u : 2u);
    EXPECT_EQ(g.reachedByKeys(panels[i]), controls);
    // The Privacy button is on the main panel, so the fighter panel has to close before the next
    // round.
    if (i == 1) g.tap("Back");
  }
}

}  // namespace
