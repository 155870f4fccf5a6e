#include "game/watch/SceneWatch.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Mixer.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/camera/CameraClearance.h"
#include "game/camera/CameraRig.h"
#include "game/fighter/BlowTally.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "game/menu/MenuProgress.h"
#include "game/menu/PrefKeys.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/HudFit.h"
#include "game/scenes/PanelFocus.h"

namespace game {

namespace {
void describe(FighterReport& f, const std::string& name, engine::GameObject* fighter) {
  f.name = name;
  if (!fighter) return;
  if (auto* stats = fighter->getComponent<User_Stats>()) f.health = stats->Health;
  if (auto* tally = fighter->getComponent<BlowTally>()) {
    f.thrown = tally->thrown;
    f.landed = tally->landed;
    f.blocked = tally->blocked;
    f.attacks = tally->attacks;
  }
}
}  // namespace

SceneWatch::SceneWatch(const FighterContent& content, uint64_t seed, int fight, const std::string& dataDir,
                       const SceneWatchOptions& options)
    : world_(std::make_unique<engine::World>(fightSeed(seed, fight))), player_(options.player) {
  engine::World& w = *world_;
  // The report is the output; stderr carries only the log's warnings and errors (a bad
  // progress file among them), as in every mode.
  if (options.logToFile) w.log().openDefaultFile();
  if (!dataDir.empty()) w.prefs().open(dataDir);
  // The menu leaves these for the fight scene; watch mode goes straight to the fight.
  leaveProgressForFight(w.prefs());
  // Nothing draws a headless fight, but the mixer runs on its null output as in every mode, so
  // sounds start, advance and end as they would be heard; nobody hears them, so no samples
  // are mixed.
  engine::AnimationSystem::ensure(w).evaluatePoses = false;
  w.addSystem(std::make_unique<engine::Mixer>(w)).setMixing(false);
  GamePlaySettings settings;
  settings.watch = options.player == PlayerCorner::Computer;
  settings.arenaSeed = seed;
  GamePlayScene::add(w, content, settings, [this, configure = options.configure](GamePlayScene& s) {
    scene_ = &s;
    // The staging it eases only moves the camera, which nothing here shows.
    if (s.fkManage) s.fkManage->easeStaging = false;
    if (configure) configure(s);
  });
  w.scenes().load(GamePlayScene::kName);
  report_.seed = seed;
  report_.fight = fight;
}

SceneWatch::~SceneWatch() = default;

void SceneWatch::stillPresentation() {
  // No camera renders a headless fight and no screen shows its HUD, and no fight reads either:
  // following the fighters, shaking and rising over the posts, and fitting the HUD's text to the
  // window would only be seen. Each is disabled once started, since a shown component that has
  // not started keeps the world looking for it every frame.
  if (!cameraStilled_) {
    CameraRig* rig = scene_->cameraRig;
    auto* clearance = rig ? rig->gameObject().getComponent<CameraClearance>() : nullptr;
    if (rig && rig->isStarted() && (!clearance || clearance->isStarted())) {
      rig->enabled = false;
      if (clearance) clearance->enabled = false;
      cameraStilled_ = true;
    }
  }
  if (!hudStilled_) {
    auto* fit = scene_->hud ? scene_->hud->getComponent<HudFit>() : nullptr;
    if (!fit || fit->isStarted()) {
      if (fit) fit->enabled = false;
      hudStilled_ = true;
    }
  }
  // With the computer in both corners nobody holds a key or a pad: the UI focus has no one to
  // move it, so neither the keys' navigation nor the panels' focus keeping runs.
  if (!focusStilled_ && player_ == PlayerCorner::Computer) {
    engine::World& w = *world_;
    if (auto* events = w.system<engine::EventSystem>()) events->sendNavigationEvents = false;
    auto* focus = w.findObjectOfType<PanelFocus>(true);
    if (!focus || focus->isStarted()) {
      if (focus) focus->enabled = false;
      focusStilled_ = true;
    }
  }
}

bool SceneWatch::step() {
  if (ran_) return false;
  engine::World& w = *world_;
  w.tick(kFrameSeconds);
  // A quit asked for during the frame ends the watch once that frame has saved.
  if (w.quitRequested()) return finish();
  if (scene_) {
    fk_ = scene_->fkManage;
    ui_ = scene_->setup;
    stillPresentation();
  }
  if (!fk_ || !ui_) return true;
  const double now = w.time().scaledTime;
  if (knockOutAt_ < 0.0 && fk_->RoundEnded) knockOutAt_ = now;
  if (slowFrom_ < 0.0 && w.time().timeScale < 1.0f && w.time().timeScale > 0.0f) slowFrom_ = now;
  if (slowFrom_ >= 0.0 && slowTo_ < 0.0 && w.time().timeScale == 1.0f) slowTo_ = now;
  // The winner is the one still standing once the other is down.
  if (slowTo_ >= 0.0 && !report_.winnerCelebrated) {
    engine::GameObject* standing = fk_->playerwon ? fk_->LocalPlayer : fk_->Enemy;
    auto* anim = standing ? standing->getComponent<engine::Animator>() : nullptr;
    report_.winnerCelebrated = anim && anim->currentState().isName("Celebrate");
  }
  const bool results =
      (ui_->gameWinPanel && ui_->gameWinPanel->activeSelf()) || (ui_->GameFail && ui_->GameFail->activeSelf());
  if (results || now >= kMaxGameSeconds) {
    if (results) report_.winner = fk_->playerwon ? 0 : 1;
    return finish();
  }
  return true;
}

const FightReport& SceneWatch::run() {
  while (step()) {
  }
  return report_;
}

bool SceneWatch::finish() {
  ran_ = true;
  engine::World& w = *world_;
  report_.seconds = knockOutAt_ >= 0.0 ? knockOutAt_ : w.time().scaledTime;
  if (slowFrom_ >= 0.0 && slowTo_ >= 0.0) report_.slowMotionSeconds = slowTo_ - slowFrom_;
  if (fk_) {
    describe(report_.fighters[0], fk_->Player1Name, fk_->LocalPlayer);
    describe(report_.fighters[1], fk_->Player2Name, fk_->Enemy);
  }
  report_.level = PrefKeys::kLevel.read(w.prefs());
  report_.coins = PrefKeys::kCoins.read(w.prefs());
  return false;
}

}  // namespace game
