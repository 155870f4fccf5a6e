// The fight scene end to end, headless: the real scene from its load to its results, with a
// scripted player at the keyboard, a player who stands still, practice, watch mode and saved
// values that need correcting.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/Mixer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "game/ai/AIControlInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/content/FighterContent.h"
#include "game/content/FighterLooks.h"
#include "game/scenes/GamePlayScene.h"
#include "game/watch/ScriptedBoxer.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "game/sound/ArenaSounds.h"

namespace {

const game::FighterContent& content() {
  static const auto c = std::make_unique<game::FighterContent>(engine::assetsDir());
  return *c;
}

class GamePlayTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void start(uint64_t seed, const game::GamePlaySettings& settings = {}) {
    world = std::make_unique<engine::World>(seed);
    world->log().setStderr(false);
    world->log().addListener([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    world->addSystem(std::make_unique<engine::Mixer>(*world));
    world->scenes().add(1, "mainMenue", [](engine::World&) {});
    game::GamePlayScene::add(*world, content(), settings);
    // What the main menu leaves in a fresh store.
    for (auto [key, value] : {std::pair{"Level", 0}, {"Player", 0}, {"Coins", 100}, {"Pratice", 0}}) {
      if (!preset.count(key)) world->prefs().setInt(key, value);
    }
    for (auto& [key, value] : preset) world->prefs().setInt(key, value);
    world->prefs().setReal("Specifacations1", 20.0f);
    world->prefs().setReal("Specifacations2", 40.0f);
    world->prefs().setReal("Specifacations3", 35.0f);
    world->prefs().setReal("Specifacations4", 20.0f);
    world->scenes().load("GamePlay");
    world->tick(kFrame);
    fk = world->findObjectOfType<game::FKManage>();
    ui = world->findObjectOfType<game::GameuiManager>();
    ASSERT_NE(fk, nullptr);
    ASSERT_NE(ui, nullptr);
  }
  // Runs until an end screen is up (or the game-time limit); returns the game seconds run.
  double runToResults(double limitSeconds = 400.0) {
    const double t0 = world->time().scaledTime;
    while (world->time().scaledTime - t0 < limitSeconds && !resultsShown()) world->tick(kFrame);
    return world->time().scaledTime - t0;
  }
  bool resultsShown() const { return ui->gameWinPanel->activeSelf() || ui->GameFail->activeSelf(); }
  game::User_Stats& playerStats() const { return *fk->LocalPlayer->getComponent<game::User_Stats>(); }
  game::User_Stats& enemyStats() const { return *fk->Enemy->getComponent<game::User_Stats>(); }
  int pref(const char* key) const { return world->prefs().getInt(key); }

  std::map<std::string, int> preset;
  std::unique_ptr<engine::World> world;
  game::FKManage* fk = nullptr;
  game::GameuiManager* ui = nullptr;
  std::vector<std::string> log;
};

// Fights are seeded: the scripted player loses some and wins some, so it boxes until it has
// won once (it stands little chance against the computer), and every fight on the way must
// leave the saved progress as it was.
TEST_F(GamePlayTest, AScriptedPlayerWinsAndOnlyTheWinIsSaved) {
  bool won = false;
  for (uint64_t seed = 1; seed <= 60 && !won; ++seed) {
    SCOPED_TRACE(seed);
    start(seed);
    auto& boxer = world->create("ScriptedPlayer").addComponent<game::ScriptedBoxer>();
    boxer.Fighter = &playerStats();
    const double seconds = runToResults();
    ASSERT_TRUE(resultsShown()) << "no knock-out after " << seconds << " s";
    won = ui->gameWinPanel->activeSelf();
    EXPECT_EQ(pref("Coins"), won ? 1100 : 100);
    EXPECT_EQ(pref("Level"), won ? 1 : 0);
    EXPECT_EQ(world->prefs().hasKey("Enemy"), won);
    if (won) {
      EXPECT_EQ(pref("Enemy"), 1);
    }
  }
  EXPECT_TRUE(won);
}

TEST_F(GamePlayTest, ALossChangesNothingSaved) {
  start(5);
  // The player stands still: the opponent knocks it out.
  const double seconds = runToResults();
  ASSERT_TRUE(ui->GameFail->activeSelf()) << "after " << seconds << " s";
  EXPECT_FALSE(ui->gameWinPanel->activeSelf());
  // A player who pressed nothing threw nothing; the opponent's rows are its own blows.
  EXPECT_EQ(ui->resultPlayer[0]->text, "0");
  EXPECT_EQ(ui->resultPlayer[1]->text, "0");
  EXPECT_NE(ui->ResultEnemy[1]->text, "0");
  EXPECT_EQ(pref("Coins"), 100);
  EXPECT_EQ(pref("Level"), 0);
  EXPECT_FALSE(world->prefs().hasKey("Enemy"));
}

// Both fighters down in the same frame: the player's win, paid once, and only its screen.
TEST_F(GamePlayTest, ADoubleKnockOutIsAWinAndShowsOnlyTheWinScreen) {
  start(3);
  while (!fk->RoundStarted) world->tick(kFrame);
  playerStats().Health = 0.0f;
  enemyStats().Health = 0.0f;
  runToResults(30.0);
  ASSERT_TRUE(resultsShown());
  for (int k = 0; k < 60; ++k) world->tick(kFrame);
  EXPECT_TRUE(ui->gameWinPanel->activeSelf());
  EXPECT_FALSE(ui->GameFail->activeSelf());
  EXPECT_EQ(pref("Coins"), 1100);
  EXPECT_EQ(pref("Level"), 1);
}

// A punch pressed while the fight is paused is the pause's, not the fighter's: no blow comes
// when the fight resumes.
TEST_F(GamePlayTest, APressDuringThePauseThrowsNothingOnResume) {
  start(4);
  world->input().setBindings(engine::InputBindings::fromFile(engine::assetsDir() + "/input/bindings.json"));
  engine::InjectionDevice keys(world->input());
  while (!fk->RoundStarted) world->tick(kFrame);
  fk->Enemy->getComponent<game::AIControlInput>()->enabled = false;
  ui->PauseBtnClick();
  world->tick(kFrame);
  keys.key("J", true);
  world->tick(kFrame);
  keys.key("J", false);
  world->tick(kFrame);
  ui->ResumeBtnClick();
  for (int k = 0; k < 60; ++k) {
    world->tick(kFrame);
    ASSERT_FALSE(playerStats().Punch) << "frame " << k << " after the resume";
  }
}

// The pause, the knock-out's slow motion and scene loads all set the clock. Whatever falls in
// one frame, game time stands while the pause is up, the slow motion runs its 1.7 game seconds
// once the fight resumes, and a scene loaded starts at full speed.
TEST_F(GamePlayTest, ThePauseTheSlowMotionAndSceneLoadsCompose) {
  start(5);
  while (!fk->RoundStarted) world->tick(kFrame);
  enemyStats().Health = 0.0f;  // knocked out in the frame the player pauses
  ui->PauseBtnClick();
  world->tick(kFrame);
  const double stood = world->time().scaledTime;
  for (int k = 0; k < 120; ++k) world->tick(kFrame);
  EXPECT_EQ(world->time().scaledTime, stood);
  ui->ResumeBtnClick();
  EXPECT_EQ(world->time().effectiveScale(), 0.5f);
  const double slowFrom = world->time().scaledTime;
  while (world->time().timeScale != 1.0f && world->time().scaledTime < slowFrom + 10.0) world->tick(kFrame);
  EXPECT_NEAR(world->time().scaledTime - slowFrom, 1.7, 0.02);

  // A scene loaded while the old one was paused in slow motion (a restart or a return home
  // whose frame also brought a knock-out and a focus loss) runs at 1 from its first frame.
  world->time().timeScale = 0.5f;
  world->time().paused = true;
  world->scenes().load("GamePlay");
  world->tick(kFrame);
  EXPECT_EQ(world->time().timeScale, 1.0f);
  EXPECT_FALSE(world->time().paused);
  EXPECT_EQ(world->time().deltaTime, kFrame);
}

TEST_F(GamePlayTest, PracticeShowsPraticeAndLastsForever) {
  preset = {{"Pratice", 1}, {"Level", 4}};
  start(7);
  EXPECT_EQ(ui->levennum->text, "PRATICE");
  EXPECT_EQ(playerStats().Health, 1e11f);
  EXPECT_EQ(enemyStats().Health, 1e11f);
  runToResults(60.0);
  EXPECT_FALSE(resultsShown());
  EXPECT_TRUE(fk->RoundStarted);
}

TEST_F(GamePlayTest, BadSavedValuesStillGiveAFight) {
  preset = {{"Player", 99}, {"Level", -3}};
  start(9);
  EXPECT_EQ(fk->LocalPlayer, world->findByName(std::string(game::fighterLook(14).name), true));
  ASSERT_NE(fk->Enemy, nullptr);
  EXPECT_NE(fk->Enemy, fk->LocalPlayer);
  EXPECT_EQ(playerStats().Health, game::GamePlayScene::kBaseHealth);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("\"Level\" is -3"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("\"Player\" is 99"), std::string::npos) << log[1];
}

// What the scene wires up shows on screen the right way round: each side's bars show that
// side's fighter, the two face each other, a held D walks the player toward the opponent and A
// away, and a held Space dodges once, not for as long as it is held.
TEST_F(GamePlayTest, TheSceneIsWiredTheRightWayRound) {
  start(8);
  world->input().setBindings(engine::InputBindings::fromFile(engine::assetsDir() + "/input/bindings.json"));
  engine::InjectionDevice keys(world->input());
  while (!fk->RoundStarted) world->tick(kFrame);
  // The opponent stands: the director switches its computer on every frame of the round, so
  // it is switched off again after each.
  auto* ai = fk->Enemy->getComponent<game::AIControlInput>();
  auto frames = [&](int n) {
    for (int k = 0; k < n; ++k) {
      world->tick(kFrame);
      ai->enabled = false;
      enemyStats().Speed = enemyStats().Dir = 0.0f;
      enemyStats().Punch = enemyStats().Kick = false;
    }
  };
  frames(1);

  playerStats().Health = 111.0f;
  playerStats().Stamina = 77.0f;
  enemyStats().Health = 99.0f;
  enemyStats().Stamina = 55.0f;
  frames(1);
  EXPECT_FLOAT_EQ(fk->HealthBar->value(), 111.0f);
  EXPECT_FLOAT_EQ(fk->EnemyHBar->value(), 99.0f);
  EXPECT_NEAR(fk->StaminaBar->value(), playerStats().Stamina, 1.0f);
  EXPECT_NEAR(fk->EnemySBar->value(), enemyStats().Stamina, 1.0f);

  const engine::Transform& me = fk->LocalPlayer->transform();
  const engine::Transform& them = fk->Enemy->transform();
  auto facing = [](const engine::Transform& a, const engine::Transform& b) {
    glm::vec3 to = b.position() - a.position();
    to.y = 0.0f;
    glm::vec3 f = a.forward();
    f.y = 0.0f;
    return glm::dot(glm::normalize(f), glm::normalize(to));
  };
  EXPECT_GT(facing(me, them), 0.95f);
  EXPECT_GT(facing(them, me), 0.95f);

  auto distance = [&] { return glm::distance(me.position(), them.position()); };
  struct Walk {
    const char* key;
    float sign;  // -1 closer, +1 farther
  } walks[] = {{"A", 1.0f}, {"D", -1.0f}};
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.key);
    const float before = distance();
    keys.key(w.key, true);
    frames(40);
    keys.key(w.key, false);
    frames(20);
    EXPECT_GT((distance() - before) * w.sign, 0.05f) << before << " -> " << distance();
  }

  int dodging = 0;
  keys.key("Space", true);
  for (int k = 0; k < 90; ++k) {
    frames(1);
    dodging += playerStats().Dodge ? 1 : 0;
  }
  keys.key("Space", false);
  EXPECT_GE(dodging, 1);
  EXPECT_LE(dodging, 2) << "a held Space reads as a dodge every frame";
}

TEST_F(GamePlayTest, FighterFourteenOnAFreshStartMeetsARigOfItsOwn) {
  preset = {{"Player", 14}};
  start(15);
  EXPECT_EQ(ui->enemyIndex(), 15);
  ASSERT_NE(fk->Enemy, nullptr);
  EXPECT_NE(fk->Enemy->name(), fk->LocalPlayer->name());
  EXPECT_TRUE(log.empty());
  while (!fk->RoundStarted) world->tick(kFrame);
  EXPECT_TRUE(fk->Enemy->activeInHierarchy());
}

// What one watched fight does, frame by frame: both fighters' health, stamina and place, and
// the clock, until the results are up.
struct FightTrace {
  std::vector<float> values;
  double knockOutAt = -1.0;  // game seconds
  float slowestAfter = 1.0f;  // the smallest time scale from the knock-out on
  bool operator==(const FightTrace&) const = default;
};

TEST_F(GamePlayTest, CameraShakeHitFlashesAndHudTextChangeNoFightAndSlowMotionOnlyItsEnd) {
  auto trace = [this](const game::GamePlaySettings& settings) {
    start(11, settings);
    FightTrace t;
    while (world->time().scaledTime < 400.0 && !resultsShown()) {
      world->tick(kFrame);
      if (fk->RoundEnded && t.knockOutAt < 0.0) t.knockOutAt = world->time().scaledTime;
      if (t.knockOutAt >= 0.0) {
        t.slowestAfter = std::min(t.slowestAfter, world->time().timeScale);
        continue;
      }
      for (const game::User_Stats* f : {&playerStats(), &enemyStats()}) {
        const glm::vec3 at = f->transform().position();
        t.values.insert(t.values.end(), {f->Health, f->Stamina, at.x, at.z});
      }
    }
    EXPECT_TRUE(resultsShown());
    return t;
  };
  game::GamePlaySettings plain;
  plain.watch = true;
  const FightTrace seen = trace(plain);
  ASSERT_GT(seen.knockOutAt, 0.0);
  EXPECT_FLOAT_EQ(seen.slowestAfter, 0.5f);

  game::GamePlaySettings calm = plain;
  calm.cameraShake = calm.hitFlashes = false;
  calm.largeHudText = true;
  EXPECT_TRUE(trace(calm) == seen) << "a presentation setting changed the fight";

  game::GamePlaySettings quick = plain;
  quick.play.koSlowMotion = false;
  FightTrace fast = trace(quick);
  EXPECT_FLOAT_EQ(fast.slowestAfter, 1.0f);
  EXPECT_EQ(fast.values, seen.values) << "the fight up to the knock-out is the same";
}

TEST_F(GamePlayTest, WatchModeBoxesTheWholeSceneThrough) {
  game::GamePlaySettings watch;
  watch.watch = true;
  start(11, watch);
  EXPECT_EQ(world->mainCamera()->fieldOfView, 35.0f);  // the first intro shot
  double bellAt = -1.0, downAt = -1.0;
  const auto& sounds = world->system<engine::Mixer>()->history();
  while (world->time().scaledTime < 400.0 && !resultsShown()) {
    world->tick(kFrame);
    if (bellAt < 0.0 && sounds.size() > 0 && sounds.newest().clipName == "bell") bellAt = world->time().scaledTime;
    if (downAt < 0.0 && fk->RoundEnded) {
      downAt = world->time().scaledTime;
      EXPECT_TRUE(fk->EndScreenUI->activeSelf());
    }
  }
  ASSERT_TRUE(resultsShown());
  // The bell after the 6.5 s of waiting (the intro shots first); the results about 5 s after
  // the knock-out.
  EXPECT_NEAR(bellAt, 6.5, 0.1);
  EXPECT_GT(downAt, 10.0);
  EXPECT_GT(world->time().scaledTime, downAt + 5.0);
  EXPECT_TRUE(fk->playerwon == ui->gameWinPanel->activeSelf());
  // Nobody plays a watched fight: no key help, no touch controls, no "YOU WIN".
  EXPECT_EQ(world->findByName("KeyboardHelp", true), nullptr);
  EXPECT_EQ(world->findByName("TouchControls", true), nullptr);
  const engine::GameObject* panel = fk->playerwon ? ui->gameWinPanel : ui->GameFail;
  const std::string winner = game::FKManage::upper(fk->playerwon ? fk->Player1Name : fk->Player2Name);
  EXPECT_EQ(panel->transform().child(0)->gameObject().getComponent<engine::Text>()->text, winner + " WINS");
  EXPECT_EQ(pref("Level"), fk->playerwon ? 1 : 0);
  EXPECT_EQ(pref("Coins"), fk->playerwon ? 1100 : 100);
}

// Between the blows the hall is not silent: a drawn track loops on the music bus and the crowd
// murmurs under it, from the first frames to the results; only the drawn track is in memory.
TEST_F(GamePlayTest, MusicAndTheCrowdLoopUnderTheWholeFight) {
  start(4);
  world->tick(kFrame);
  auto looping = [this] {
    std::map<std::string, engine::AudioBus> out;
    for (const engine::VoiceRecord& v : world->system<engine::Mixer>()->activeVoices())
      if (v.loop) out[v.clipName] = v.bus;
    return out;
  };
  std::map<std::string, engine::AudioBus> first = looping();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_TRUE(first.count(std::string(game::arena_sounds::kCrowdLoop)));
  EXPECT_EQ(first[std::string(game::arena_sounds::kCrowdLoop)], engine::AudioBus::Sfx);
  first.erase(std::string(game::arena_sounds::kCrowdLoop));
  const std::string track = first.begin()->first;
  EXPECT_EQ(first.begin()->second, engine::AudioBus::Music);
  int made = 0;
  for (std::string_view name : game::arena_sounds::kMusic) {
    if (name == track) {
      EXPECT_NE(content().sounds().madeClip(name), nullptr);
    }
    made += content().sounds().madeClip(name) != nullptr;
  }
  EXPECT_EQ(made, 1) << track << " should be the one track in memory";
  runToResults(60.0);
  std::map<std::string, engine::AudioBus> later = looping();
  EXPECT_TRUE(later.count(track) && later.count(std::string(game::arena_sounds::kCrowdLoop)));
}

// The screen position of a UI element's centre, in pixels.
glm::vec2 centreOf(engine::World& w, const char* name) {
  engine::GameObject* o = w.findByName(name);
  if (!o) throw std::logic_error(std::string("no shown object named ") + name);
  const engine::ScreenRect r = o->getComponent<engine::UIElement>()->screenRect();
  return (r.min + r.max) * 0.5f;
}

TEST_F(GamePlayTest, TheIntroShowsEachFaceThenTheFightFromTheSide) {
  start(13);
  const engine::Transform& cam = world->mainCamera()->transform();
  auto faceInView = [&](const engine::GameObject* fighter) {
    const glm::vec3 head = fighter->transform().position() + glm::vec3(0.0f, 1.6f, 0.0f);
    const glm::vec3 toHead = head - cam.position();
    // Within some 25 degrees of the middle of a 35-degree view: the opponent walks up while
    // its shot runs.
    return glm::length(toHead) < 2.0f && glm::dot(glm::normalize(toHead), cam.forward()) > 0.9f;
  };
  EXPECT_EQ(world->mainCamera()->fieldOfView, 35.0f);
  // Each face stays in view for the whole of its shot, not only in the frame the shot begins
  // (the camera rides the rig, which must not turn away under it).
  // The second shot comes some 3 s after the first, the third some 3 s later.
  const auto eachFrameUntil = [&](double t, const engine::GameObject* fighter) {
    for (int frame = 0; world->time().scaledTime < t; ++frame, world->tick(kFrame))
      ASSERT_TRUE(faceInView(fighter)) << fighter->name() << "'s shot, frame " << frame;
  };
  eachFrameUntil(2.9, fk->LocalPlayer);
  while (world->time().scaledTime < 3.3) world->tick(kFrame);
  eachFrameUntil(5.9, fk->Enemy);
  // Held in their corners through the intro.
  EXPECT_NEAR(fk->LocalPlayer->transform().position().z, -game::GamePlayScene::kStartDistance / 2, 1e-3f);
  while (world->time().scaledTime < 8.0) world->tick(kFrame);
  ASSERT_TRUE(fk->RoundStarted);
  EXPECT_EQ(world->mainCamera()->fieldOfView, 60.0f);
  // From the side: the player on the left of the screen, the opponent on the right.
  const glm::vec3 p = cam.inverseTransformPoint(fk->LocalPlayer->transform().position());
  const glm::vec3 e = cam.inverseTransformPoint(fk->Enemy->transform().position());
  EXPECT_LT(p.x, e.x - 0.3f);
  EXPECT_GT(p.z, 2.0f);
  EXPECT_GT(e.z, 2.0f);
}

TEST_F(GamePlayTest, PushingRightWalksTowardTheOpponent) {
  start(13);
  while (!fk->RoundStarted) world->tick(kFrame);
  engine::InjectionDevice keys(world->input());
  const glm::vec3 from = fk->LocalPlayer->transform().position();
  const glm::vec3 toward = glm::normalize(fk->Enemy->transform().position() - from);
  keys.holdAxis("Horizontal", 1.0f);
  for (int k = 0; k < 30; ++k) world->tick(kFrame);
  EXPECT_GT(glm::dot(fk->LocalPlayer->transform().position() - from, toward), 0.1f);
}

TEST_F(GamePlayTest, PauseFromTheButtonEscapeAndFocusLoss) {
  start(13);
  while (!fk->RoundStarted) world->tick(kFrame);
  engine::InjectionDevice touch(world->input());
  auto tap = [&](const char* name) {
    const glm::vec2 at = centreOf(*world, name);
    touch.touchDown(0, at);
    world->tick(kFrame);
    touch.touchUp(0, at);
    world->tick(kFrame);
  };
  tap("PauseButton");
  EXPECT_TRUE(ui->paused());
  EXPECT_EQ(world->time().effectiveScale(), 0.0f);
  const std::string clock = fk->Timer->text;
  for (int k = 0; k < 120; ++k) world->tick(kFrame);
  EXPECT_EQ(fk->Timer->text, clock);
  tap("Resume");
  EXPECT_FALSE(ui->paused());
  EXPECT_EQ(world->time().effectiveScale(), 1.0f);

  touch.back();
  world->tick(kFrame);
  EXPECT_TRUE(ui->paused());
  touch.back();
  world->tick(kFrame);
  EXPECT_FALSE(ui->paused());

  // The keyboard reaches the pause screen's buttons: the focus starts on resume.
  auto press = [&](const char* key) {
    touch.key(key, true);
    world->tick(kFrame);
    touch.key(key, false);
    world->tick(kFrame);
  };
  press("Escape");
  ASSERT_TRUE(ui->paused());
  press("Return");
  EXPECT_FALSE(ui->paused());

  for (engine::GameObject* o : world->objects()) o->sendMessage("OnApplicationFocus", engine::MessageArg::ofInt(0));
  EXPECT_TRUE(ui->paused());
  // Restart from the pause: time runs at once, and 4 s later the scene is loaded again.
  const int loads = world->scenes().loadsCompleted();
  tap("Restart");
  EXPECT_EQ(world->time().effectiveScale(), 1.0f);
  for (int k = 0; k < 250; ++k) world->tick(kFrame);
  EXPECT_EQ(world->scenes().loadsCompleted(), loads + 1);
  EXPECT_EQ(world->scenes().activeName(), "GamePlay");
}

TEST_F(GamePlayTest, TheTouchControlsDriveThePlayer) {
  game::GamePlaySettings touchScheme;
  touchScheme.play.controls = game::ControlSetUp::Mobile;
  start(13, touchScheme);
  while (!fk->RoundStarted) world->tick(kFrame);
  world->tick(kFrame);
  EXPECT_FALSE(world->findByName("KeyboardHelp"));
  engine::InjectionDevice touch(world->input());
  const glm::vec2 punch = centreOf(*world, "PUNCHButton");
  touch.touchDown(1, punch);
  world->tick(kFrame);
  EXPECT_TRUE(playerStats().Punch);
  touch.touchUp(1, punch);
  world->tick(kFrame);
  EXPECT_FALSE(playerStats().Punch);
  // The joystick: down anywhere on its area, then a push to the right.
  const glm::vec2 stick{300.0f, 500.0f};
  touch.touchDown(0, stick);
  world->tick(kFrame);
  touch.touchMove(0, stick + glm::vec2(200.0f, 0.0f));
  world->tick(kFrame);
  world->tick(kFrame);
  EXPECT_FLOAT_EQ(playerStats().Dir, 1.0f);
  EXPECT_FLOAT_EQ(playerStats().Speed, 0.0f);
  touch.touchUp(0, stick + glm::vec2(200.0f, 0.0f));
  world->tick(kFrame);
  world->tick(kFrame);
  EXPECT_EQ(playerStats().Dir, 0.0f);
}

}  // namespace

namespace {

// Each device pushed each way steers the player's fighter the same way: the keys, a pad's stick
// and the on-screen joystick (dragged by a finger through the fight's own touch controls) give
// its record the same walking intents, which the record and its animation turn into motion.
TEST_F(GamePlayTest, KeysPadAndTouchMoveTheFighterTheSameWay) {
  enum class Device { Keys, Pad, Touch };
  struct Push {
    const char* name;
    const char* key;
    const char* padAxis;
    float padValue;       // SDL's stick: y runs down
    glm::vec2 drag;       // screen pixels, y down
  } pushes[] = {{"up", "W", "Pad.LeftY", -1.0f, {0, -150}},
                {"down", "S", "Pad.LeftY", 1.0f, {0, 150}},
                {"left", "A", "Pad.LeftX", -1.0f, {-150, 0}},
                {"right", "D", "Pad.LeftX", 1.0f, {150, 0}}};
  std::map<std::string, glm::vec2> moved[3];
  for (Device device : {Device::Keys, Device::Pad, Device::Touch}) {
    SCOPED_TRACE(static_cast<int>(device));
    game::GamePlaySettings settings;
    if (device == Device::Touch) settings.play.controls = game::ControlSetUp::Mobile;
    start(21, settings);
    world->input().setBindings(engine::InputBindings::fromFile(engine::assetsDir() + "/input/bindings.json"));
    engine::EventSystem::install(*world);
    engine::InjectionDevice in(world->input());
    while (!fk->RoundStarted) world->tick(kFrame);
    // Held in place by nobody: the opponent only watches.
    fk->Enemy->getComponent<game::AIControlInput>()->enabled = false;
    const glm::vec2 stickAt{320.0f, 520.0f};
    for (const Push& p : pushes) {
      if (device == Device::Keys) in.key(p.key, true);
      if (device == Device::Pad) in.analog(p.padAxis, p.padValue);
      if (device == Device::Touch) {
        in.touchDown(0, stickAt);
        world->tick(kFrame);
        in.touchMove(0, stickAt + p.drag);
      }
      for (int k = 0; k < 40; ++k) world->tick(kFrame);
      moved[static_cast<int>(device)][p.name] = {playerStats().Dir, playerStats().Speed};
      if (device == Device::Keys) in.key(p.key, false);
      if (device == Device::Pad) in.analog(p.padAxis, 0.0f);
      if (device == Device::Touch) in.touchUp(0, stickAt + p.drag);
      for (int k = 0; k < 40; ++k) world->tick(kFrame);
    }
  }
  // Dir and Speed of a full push, as the keys give them: W and up drive Speed to -1.
  const std::map<std::string, glm::vec2> expected{{"up", {0, -1}}, {"down", {0, 1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
  for (const Push& p : pushes)
    for (int device : {0, 1, 2}) {
      const glm::vec2 got = moved[device][p.name];
      const glm::vec2 want = expected.at(p.name);
      EXPECT_NEAR(got.x, want.x, 0.05f) << p.name << ", device " << device << ": Dir";
      EXPECT_NEAR(got.y, want.y, 0.05f) << p.name << ", device " << device << ": Speed";
    }
}

}  // namespace
