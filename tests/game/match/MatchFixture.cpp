#include "tests/game/match/MatchFixture.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Camera.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ai/AIControlInput.h"
#include "game/camera/CameraRig.h"
#include "game/fighter/AudioControl.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/IKControl.h"
#include "game/fighter/User_StateModifier.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"

namespace match_test {

namespace {

std::string assetsDir() {
  const char* env = std::getenv("RINGSIDE_ASSETS");
  return env ? env : "assets";
}

engine::Slider* addSlider(engine::World& w, engine::GameObject& parent, const std::string& name) {
  return &w.create(name, parent).addComponent<engine::Slider>();
}

engine::Text* addText(engine::World& w, engine::GameObject& parent, const std::string& name, const std::string& text) {
  auto& t = w.create(name, parent).addComponent<engine::Text>();
  t.text = text;
  return &t;
}

}  // namespace

const engine::AnimLibrary& testLibrary() {
  static const std::unique_ptr<engine::AnimLibrary> lib = [] {
    auto l = std::make_unique<engine::AnimLibrary>(std::vector<const engine::MessageTable*>{
        &game::HitReaction::kMessages, &game::AudioControl::kMessages, &game::AIControlInput::kMessages});
    l->loadFolder(assetsDir() + "/anim");
    l->loadFolder(assetsDir() + "/../tests/game/fighter/data");
    return l;
  }();
  return *lib;
}

MatchFixture::MatchFixture(uint64_t seed) : world(seed) {
  logListener_ = world.log().addListener([this](engine::LogLevel, std::string_view line) { logLines_.emplace_back(line); });
  world.log().setStderr(false);
  engine::EventSystem::install(world);
  world.addSystem(std::make_unique<engine::Mixer>(world));
  bell.name = "bell";
  bell.samples.assign(4410, 0.25f);
  world.scenes().add(1, "mainMenue", [](engine::World&) {});
  world.scenes().add(2, "GamePlay", [this](engine::World& w) { build(w); });
  world.scenes().load("GamePlay");
}

MatchFixture::~MatchFixture() { world.log().removeListener(logListener_); }

Rig MatchFixture::makeRig(engine::World& w, const std::string& name, bool ai) {
  const engine::AnimLibrary& lib = testLibrary();
  Rig r;
  r.root = &w.create(name + " rig");
  r.fighter = &w.create(name, *r.root);
  engine::GameObject& hips = w.create("hips", *r.fighter);
  hips.transform().setLocalPosition({0.0f, 0.95f, 0.0f});
  r.body = &w.create(name + " body", *r.fighter);
  r.body->setActive(false);
  engine::GameObject& tracker = w.create("CameraTracker", *r.fighter);
  r.cine = &w.create("CineTracker", *r.fighter);
  r.cine->transform().setLocalPosition({0.0f, 1.7f, 1.2f});
  r.cine->transform().setLocalRotation(engine::eulerDegrees(0.0f, 180.0f, 0.0f));

  auto& anim = r.fighter->addComponent<engine::Animator>();
  anim.setController(&lib.requireController("test_fighter"), &lib.requireSkeleton("humanoid"));
  auto& stats = r.fighter->addComponent<game::User_Stats>();
  stats.CameraTracker = &tracker.transform();
  stats.CineTracker = &r.cine->transform();
  r.fighter->addComponent<game::HitReaction>();
  auto& swap = r.fighter->addComponent<game::User_StateModifier>();
  swap.Deadbody = r.body;
  swap.Player = &hips;
  r.fighter->addComponent<game::IKControl>();
  if (ai) r.fighter->addComponent<game::AIControlInput>().enabled = false;
  r.root->setActive(false);
  return r;
}

void MatchFixture::build(engine::World& w) {
  playerRigs.clear();
  enemyRigs.clear();

  // The camera rig: rig -> holder -> staging -> game camera.
  engine::GameObject& rigObject = w.create("CameraRig");
  camHolder = &w.create("MainCamHolder", rigObject);
  camStore = &w.create("CamStore", *camHolder);
  gameCamera = &w.create("GameCamera", *camStore);
  gameCamera->setTag("MainCamera");
  gameCamera->addComponent<engine::Camera>();
  startUpRot = &w.create("StartUpRot", rigObject);
  startUpRot->transform().setLocalRotation(engine::eulerDegrees(10.0f, 0.0f, 0.0f));
  gameRot = &w.create("GameRot", rigObject);
  gameRot->transform().setLocalRotation(engine::eulerDegrees(20.0f, 0.0f, 0.0f));

  for (int k = 0; k < 15; ++k) playerRigs.push_back(makeRig(w, "Player " + std::to_string(k), false));
  for (int k = 0; k < 16; ++k) enemyRigs.push_back(makeRig(w, "Enemy " + std::to_string(k), true));
  for (Rig& r : playerRigs) r.fighter->getComponent<game::User_Stats>()->UserCam = &rigObject.transform();
  for (Rig& r : enemyRigs) r.fighter->getComponent<game::User_Stats>()->UserCam = &rigObject.transform();

  enemyPosition = &w.create("EnemyPosition");
  enemyPosition->transform().setPosition({0.0f, 0.0f, kDistance});
  enemyPosition->transform().setRotation(engine::eulerDegrees(0.0f, 180.0f, 0.0f));
  engine::GameObject& enemyCamTracker = w.create("EnemyCameraTracker");
  enemyCine = &w.create("EnemyCaniTracker");
  enemyCine->transform().setPosition({0.5f, 1.7f, 1.5f});
  fist1 = &w.create("fistTarget1");
  fist2 = &w.create("fistTarget2");

  // The HUD.
  engine::GameObject& canvas = w.create("HUD");
  canvas.addComponent<engine::Canvas>();
  gameScreen = &w.create("GameScreen", canvas);
  staminaBar = addSlider(w, *gameScreen, "StaminaBar");
  healthBar = addSlider(w, *gameScreen, "HealthBar");
  enemyStaminaBar = addSlider(w, *gameScreen, "EnemySBar");
  enemyHealthBar = addSlider(w, *gameScreen, "EnemyHBar");
  timer = addText(w, *gameScreen, "Timer", "");
  banner1 = addText(w, canvas, "Banner1", "");
  banner2 = addText(w, canvas, "Banner2", "");
  const char* labelNames[] = {"Player1NameUI", "Player2NameUI", "Player1NameUI2", "Player2NameUI2"};
  for (std::size_t k = 0; k < 4; ++k) nameLabels[k] = addText(w, canvas, labelNames[k], "scene text");
  levelLabel = addText(w, canvas, "Level", "LEVEL 1");
  for (std::size_t k = 0; k < 4; ++k) {
    ratings[k] = addSlider(w, canvas, "Rating");
    ratings[k]->setRange(0.0f, 100.0f);
    enemyRatings[k] = addSlider(w, canvas, "EnemyRating");
    enemyRatings[k]->setRange(0.0f, 100.0f);
    ratingTexts[k] = addText(w, canvas, "RatingText", "");
    enemyRatingTexts[k] = addText(w, canvas, "EnemyRatingText", "");
  }
  endScreen = &w.create("EndScreen", canvas);
  endScreen->setActive(false);
  keyboardHelp = &w.create("KeyboardHelp", canvas);
  touchControls = &w.create("TouchControls", canvas);
  winPanel = &w.create("WinPanel", canvas);
  failPanel = &w.create("FailPanel", canvas);
  pausePanel = &w.create("PausePanel", canvas);
  resultPanel = &w.create("ResultPanel", canvas);
  loadingPanel = &w.create("LoadingPanel", canvas);
  for (engine::GameObject* p : {winPanel, failPanel, pausePanel, resultPanel, loadingPanel}) p->setActive(false);
  for (std::size_t k = 0; k < 4; ++k) {
    resultPlayer[k] = addText(w, *resultPanel, "ResultPlayer", "");
    resultEnemy[k] = addText(w, *resultPanel, "ResultEnemy", "");
  }
  crowd = &w.create("Audiance");

  // Components start and step in the order they are added: the setup first (it shows the
  // director), then the camera rig (which looks the director up when it starts, and follows
  // before the director places the camera), then the director.
  engine::GameObject& setup = w.create("GameUI");
  ui = &setup.addComponent<game::GameuiManager>();
  cameraRig = &rigObject.addComponent<game::CameraRig>();
  cameraRig->GameCamera = &gameCamera->transform();
  cameraRig->MainCamHolder = &camHolder->transform();

  // The director, hidden until the setup shows it.
  director = &w.create("GameSettings");
  director->setTag("GameSettings");
  director->setActive(false);
  fk = &director->addComponent<game::FKManage>();
  fk->NumberOfRounds = 1;
  fk->PerRoundTime = 3;
  fk->fistTarget1 = &fist1->transform();
  fk->fistTarget2 = &fist2->transform();
  fk->CamStore = &camStore->transform();
  fk->StartUp = {0.0f, 0.5f, -1.0f};
  fk->StartUpRot = &startUpRot->transform();
  fk->GamePos = {0.0f, 0.0f, 0.0f};
  fk->GameRot = &gameRot->transform();
  fk->Player1NameBanner = banner1;
  fk->Player2NameBanner = banner2;
  fk->StaminaBar = staminaBar;
  fk->HealthBar = healthBar;
  fk->EnemySBar = enemyStaminaBar;
  fk->EnemyHBar = enemyHealthBar;
  fk->Player1NameUI = nameLabels[0];
  fk->Player2NameUI = nameLabels[1];
  fk->Player1NameUI2 = nameLabels[2];
  fk->Player2NameUI2 = nameLabels[3];
  fk->Timer = timer;
  fk->EndScreenUI = endScreen;
  fk->GameScreenUI = gameScreen;
  fk->ControlSchemeOBJ = keyboardHelp;
  fk->MobileControlOBJ = touchControls;
  fk->StartingBell = &bell;
  fk->CameraScript = cameraRig;

  ui->gameWinPanel = winPanel;
  ui->GameFail = failPanel;
  ui->GamePause = pausePanel;
  ui->gameSetting = director;
  ui->panelResult = resultPanel;
  ui->loadingPanel = loadingPanel;
  ui->Audiance = crowd;
  for (Rig& r : playerRigs) ui->PlayerBoxers.push_back(r.root);
  for (Rig& r : enemyRigs) ui->EnemyBoxer.push_back(r.root);
  ui->EnemyPosition = &enemyPosition->transform();
  ui->EnemyCameraTracker = &enemyCamTracker.transform();
  ui->EnemyCaniTracker = &enemyCine->transform();
  ui->HealthEnemy = ui->HealthPlayer = ui->StamnaEnemy = ui->StamnaPlayer = 100.0f;
  ui->Specifacations = ratings;
  ui->SpecifacationEnemy = enemyRatings;
  ui->SpecficText = ratingTexts;
  ui->SpecficTextEnemy = enemyRatingTexts;
  ui->resultPlayer = resultPlayer;
  ui->ResultEnemy = resultEnemy;
  ui->levennum = levelLabel;

  if (configure) configure(*this);
}

void MatchFixture::run(int frames, float frameSeconds) {
  for (int k = 0; k < frames; ++k) world.tick(frameSeconds);
}

engine::GameObject* MatchFixture::player() const { return fk ? fk->LocalPlayer : nullptr; }
engine::GameObject* MatchFixture::enemy() const { return fk ? fk->Enemy : nullptr; }

game::User_Stats& MatchFixture::playerStats() const {
  if (!player()) throw std::logic_error("the setup has not chosen the player's fighter yet: run a frame first");
  return *player()->getComponent<game::User_Stats>();
}

game::User_Stats& MatchFixture::enemyStats() const {
  if (!enemy()) throw std::logic_error("the setup has not chosen the opponent yet: run a frame first");
  return *enemy()->getComponent<game::User_Stats>();
}

void MatchFixture::knockOut(engine::GameObject* fighter) { fighter->getComponent<game::User_Stats>()->Health = 0.0f; }

engine::Camera& MatchFixture::camera() const { return *gameCamera->getComponent<engine::Camera>(); }

}  // namespace match_test
