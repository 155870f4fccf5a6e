/*
 * Builds the real fight scene in a world of its own and gives the match tests short names for its
 * parts. The constructor prepares the world and asks for the scene, but the scene is built in the
 * first frame, which leaves a test time to fill the store and set configure. During the build,
 * built copies the scene's links, plainDefaults switches off the extras, and configure then makes
 * the test's own changes. The setup chooses the two fighters after that, so player(), enemy() and
 * their stats can be used only once a frame has run.
 */
#include "tests/game/match/MatchFixture.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/audio/Mixer.h"
#include "engine/core/Camera.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraRig.h"
#include "game/content/FighterContent.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"

namespace match_test {

namespace {

// The fallback is a relative path, so without the variable the tests must be started from the
// directory that holds assets.
std::string assetsDir() {
  const char* env = std::getenv("RINGSIDE_ASSETS");
  return env ? env : "assets";
}

// Both overloads pass a null link on as a null object, so a scene without an optional part can
// still be built. For a Transform pointer the plain function wins over the template.
engine::GameObject* objectOf(engine::Transform* t) { return t ? &t->gameObject() : nullptr; }
template <class T>
engine::GameObject* objectOf(T* c) { return c ? &c->gameObject() : nullptr; }

Rig rigOf(const game::FighterRig& r) { return {r.root, r.fighter, r.body, r.cineTracker}; }

}  // namespace

// Loaded at the first call and then shared by every fixture in the process, since reading the
// content for each test would be slow. It is const, so no test can change it for the next.
const game::FighterContent& testContent() {
  static const game::FighterContent content(assetsDir(), assetsDir() + "/../tests/game/fighter/data", "test_fighter");
  return content;
}

MatchFixture::MatchFixture(uint64_t seed) : world(seed) {
  // The listener keeps every line for logLines(), while the line below keeps the expected
  // complaints off the test output.
  logListener_ = world.log().addListener([this](engine::LogLevel, std::string_view line) { logLines_.emplace_back(line); });
  world.log().setStderr(false);
  engine::EventSystem::install(world);
  world.addSystem(std::make_unique<engine::Mixer>(world));
  bell.name = "bell";
  bell.samples.assign(4410, 0.25f);
  // An empty menu, so that leaving the fight has a scene to go to.
  world.scenes().add(1, "mainMenue", [](engine::World&) {});
  // The callback runs on every build of the scene, so loading it again refreshes the pointers
  // below.
  game::GamePlayScene::add(world, testContent(), {}, [this](game::GamePlayScene& s) { built(s); });
  world.scenes().load(game::GamePlayScene::kName);
}

// The listener holds this, so it must go while the fixture's members still exist.
MatchFixture::~MatchFixture() { world.log().removeListener(logListener_); }

// The tests read the scene through these members, so a link added to the fixture has to be copied
// here too. After a second load the old pointers lead to the previous scene's objects, and each
// one must be replaced.
void MatchFixture::built(game::GamePlayScene& s) {
  scene = s;
  // Without clearing, the rigs of an earlier build would stay at the front and the indexes would
  // point to them.
  playerRigs.clear();
  enemyRigs.clear();
  for (const game::FighterRig& r : s.playerRigs) playerRigs.push_back(rigOf(r));
  for (const game::FighterRig& r : s.enemyRigs) enemyRigs.push_back(rigOf(r));
  director = s.director;
  fk = s.fkManage;
  ui = s.setup;
  cameraRig = s.cameraRig;
  gameCamera = s.gameCamera;
  camHolder = objectOf(cameraRig->MainCamHolder);
  camStore = objectOf(fk->CamStore);
  startUpRot = objectOf(fk->StartUpRot);
  gameRot = objectOf(fk->GameRot);
  enemyCine = objectOf(ui->EnemyCaniTracker);
  enemyPosition = objectOf(ui->EnemyPosition);
  fist1 = objectOf(fk->fistTarget1);
  fist2 = objectOf(fk->fistTarget2);
  endScreen = fk->EndScreenUI;
  gameScreen = fk->GameScreenUI;
  keyboardHelp = fk->ControlSchemeOBJ;
  touchControls = fk->MobileControlOBJ;
  winPanel = ui->gameWinPanel;
  failPanel = ui->GameFail;
  pausePanel = ui->GamePause;
  resultPanel = ui->panelResult;
  loadingPanel = ui->loadingPanel;
  crowd = ui->Audiance;
  staminaBar = fk->StaminaBar;
  healthBar = fk->HealthBar;
  enemyStaminaBar = fk->EnemySBar;
  enemyHealthBar = fk->EnemyHBar;
  timer = fk->Timer;
  banner1 = fk->Player1NameBanner;
  banner2 = fk->Player2NameBanner;
  nameLabels = {fk->Player1NameUI, fk->Player2NameUI, fk->Player1NameUI2, fk->Player2NameUI2};
  levelLabel = ui->levennum;
  ratings = ui->Specifacations;
  enemyRatings = ui->SpecifacationEnemy;
  ratingTexts = ui->SpecficText;
  enemyRatingTexts = ui->SpecficTextEnemy;
  resultPlayer = ui->resultPlayer;
  resultEnemy = ui->ResultEnemy;
  plainDefaults();
  // Called last so that a test's settings win over the defaults. It is empty for tests that need
  // none.
  if (configure) configure(*this);
}

// The director's own defaults in place of the fight's intro, names and reward, so that each
// test turns on only what it is about.
void MatchFixture::plainDefaults() {
  fk->IntroAct = false;
  fk->OfflineReward = false;
  fk->FriendlyStart = false;
  fk->CinemeticStart = false;
  fk->MatchStarted = false;
  fk->holdPlayerOutsideRound = false;
  fk->RandomPlayerName.clear();
  fk->StartUp = {0.0f, 0.5f, -1.0f};
  fk->GamePos = glm::vec3(0.0f);
  fk->StartingBell = &bell;
  startUpRot->transform().setLocalRotation(engine::eulerDegrees(10.0f, 0.0f, 0.0f));
  gameRot->transform().setLocalRotation(engine::eulerDegrees(20.0f, 0.0f, 0.0f));
  placeOpponent(kDistance);
  // The tests time the results in frames of full-speed game time.
  for (auto* rigs : {&scene.playerRigs, &scene.enemyRigs})
    for (game::FighterRig& r : *rigs) r.hit->SlowmotionKO = false;
  ui->HealthEnemy = ui->HealthPlayer = ui->StamnaEnemy = ui->StamnaPlayer = 100.0f;
}

// Moves the opponent's place along z only, so the distance between the fighters is exactly the
// number given. It needs playerRigs filled, because front() on an empty list is undefined.
void MatchFixture::placeOpponent(float metres) {
  // Every player rig waits on the same spot, so the first stands for the one the setup picks.
  glm::vec3 spot = playerRigs.front().root->transform().position();
  spot.z += metres;
  enemyPosition->transform().setPosition(spot);
}

void MatchFixture::run(int frames, float frameSeconds) {
  for (int k = 0; k < frames; ++k) world.tick(frameSeconds);
}

engine::GameObject* MatchFixture::player() const { return fk ? fk->LocalPlayer : nullptr; }
engine::GameObject* MatchFixture::enemy() const { return fk ? fk->Enemy : nullptr; }

// Throws with a hint instead of following a null pointer when a test asks before its first frame.
game::User_Stats& MatchFixture::playerStats() const {
  if (!player()) throw std::logic_error("the setup has not chosen the player's fighter yet: run a frame first");
  return *player()->getComponent<game::User_Stats>();
}

game::User_Stats& MatchFixture::enemyStats() const {
  if (!enemy()) throw std::logic_error("the setup has not chosen the opponent yet: run a frame first");
  return *enemy()->getComponent<game::User_Stats>();
}

// Only empties the health; the director notices in a later frame, so a test must run some before
// it looks for the end of the round.
void MatchFixture::knockOut(engine::GameObject* fighter) { fighter->getComponent<game::User_Stats>()->Health = 0.0f; }

engine::Camera& MatchFixture::camera() const { return *gameCamera->getComponent<engine::Camera>(); }

}  // namespace match_test
