#include "game/scenes/GamePlayScene.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/ui/Text.h"
#include "game/arena/Ring.h"
#include "game/arena/RingDimensions.h"
#include "game/camera/CameraClearance.h"
#include "game/camera/CameraRig.h"
#include "game/content/FighterContent.h"
#include "game/content/FighterFigures.h"
#include "game/content/FighterLooks.h"
#include "game/feedback/HitFeedback.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/AutoPlayer.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "game/scenes/AmbienceBuilder.h"
#include "game/scenes/FightHud.h"
#include "game/scenes/Spectators.h"
#include "game/scenes/UiKit.h"
#include "game/settings/ControlSlot.h"
#include "game/sound/ArenaSounds.h"

namespace game {

namespace {

// --- Where things stand. The player's rig faces +Z from the -Z side; the opponent is placed
// facing it. The camera looks across the player's right-hand side, so the player stands on
// the left of the screen and the opponent on the right.
constexpr glm::vec3 kPlayerSpot{0.0f, 0.0f, -GamePlayScene::kStartDistance * 0.5f};
constexpr float kPlayerYawDegrees = 0.0f;  // facing +z, toward the opponent's corner
constexpr glm::vec3 kEnemySpot{0.0f, 0.0f, GamePlayScene::kStartDistance * 0.5f};
constexpr glm::vec3 kCameraOffset{0.0f, 2.05f, -4.1f};  // behind the rig along its facing
constexpr float kCameraPitch = 13.0f;                    // degrees, looking down over the ropes
constexpr glm::vec3 kGameStaging{0.0f, 0.12f, -0.45f};  // eased in once the round runs
// The opponent's close-up, in front of its face (the rigs' own trackers sit the same way).
// It is not scaled to the opponent's height (the marker stands in the ring, not on the
// fighter), so it frames the tallest face from a little above at a distance that takes in the
// shortest too.
constexpr glm::vec3 kEnemyCloseUp{1.25f, 1.78f, 1.25f};
constexpr float kEnemyCloseUpYaw = 225.0f;
constexpr float kEnemyCloseUpPitch = 6.0f;  // degrees down
// Game seconds from the scene's start to the round's bell.
constexpr float kWaitSeconds = 6.5f;
// Glove height between the fighters, for the glove touch.
constexpr float kGloveHeight = 1.25f;
// The in-fight screen's text with the larger HUD text setting.
constexpr float kLargeTextScale = 1.25f;


// --- The parts of the scene.

struct CameraParts {
  CameraRig* rig = nullptr;
  engine::GameObject* object = nullptr;
  engine::GameObject* lift = nullptr;
  engine::GameObject* holder = nullptr;
  engine::GameObject* store = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* startUpRot = nullptr;
  engine::GameObject* gameRot = nullptr;
};

// rig (follows the fighters) -> lift (rises over a post) -> offset (the side view) -> holder (shakes) -> staging (eased
// by the director) -> the game camera (placed by the director's shots).
CameraParts buildCamera(engine::World& w) {
  CameraParts c;
  c.object = &w.create("CameraRig");
  // Built where it will follow to — midway between the corners, turned as the player's camera
  // tracker — so that its first frames do not swing the intro's first close-up away.
  c.object->transform().setPosition((kPlayerSpot + kEnemySpot) * 0.5f);
  c.object->transform().setRotation(engine::eulerDegrees(0.0f, kPlayerYawDegrees + kCameraTrackerYawDegrees, 0.0f));
  c.lift = &w.create("CameraLift", *c.object);
  engine::GameObject& offset = w.create("CameraOffset", *c.lift);
  offset.transform().setLocalPosition(kCameraOffset);
  offset.transform().setLocalRotation(engine::eulerDegrees(kCameraPitch, 0.0f, 0.0f));
  c.holder = &w.create("MainCamHolder", offset);
  c.store = &w.create("CamStore", *c.holder);
  c.camera = &w.create("GameCamera", *c.store);
  c.camera->setTag("MainCamera");
  engine::Camera& lens = c.camera->addComponent<engine::Camera>();
  lens.fieldOfView = 60.0f;
  // Held upright, a phone would crop both fighters: the view keeps a square screen's width.
  lens.keepWidthDownTo = 1.0f;
  c.camera->addComponent<engine::AudioListener>();
  c.startUpRot = &w.create("StartUpRot", *c.object);
  c.gameRot = &w.create("GameRot", *c.object);
  return c;
}

// The rig looks the director up when it starts, so it is added after the setup, which shows
// the director first.
void addCameraRig(CameraParts& c) {
  c.rig = &c.object->addComponent<CameraRig>();
  c.rig->GameCamera = &c.camera->transform();
  c.rig->MainCamHolder = &c.holder->transform();
  // After the rig, so it tests where the rig has just moved; before the director, whose shots
  // and cuts place the camera outright.
  auto& clear = c.object->addComponent<CameraClearance>();
  for (float x : {-ring::kPostCorner, ring::kPostCorner})
    for (float z : {-ring::kPostCorner, ring::kPostCorner}) clear.Posts.emplace_back(x, ring::kCanvasTop, z);
  clear.Aim = &c.object->transform();
  clear.Lift = &c.lift->transform();
  clear.Tilt = &c.holder->transform();
  clear.Camera = &c.camera->transform();
}

// The keyboard help names the keys in effect, remapped or not.
void showBindings(const FightHud& hud, const engine::InputBindings& bindings) {
  if (!hud.keyboardHelp || hud.keyboardHelp->transform().childCount() == 0) return;
  if (auto* keys = hud.keyboardHelp->transform().child(0)->gameObject().getComponent<engine::Text>())
    keys->text = keyboardHelp(bindings);
}

// The hall of a world that nothing draws: the objects the scene links (the crowd the setup shows
// and hides), without the meshes, the lights and the crowd's thousand instances.
Arena bareArena(engine::World& w) {
  Arena a;
  a.root = &w.create("Arena");
  a.ring = &w.create("Ring", *a.root);
  a.crowd = &w.create("Audience", *a.root);
  a.lights = &w.create("Lights", *a.root);
  return a;
}

}  // namespace

GamePlayScene GamePlayScene::build(engine::World& w, const FighterContent& content, const GamePlaySettings& settings) {
  GamePlayScene s;
  s.play = settings.play;
  // A world that evaluates no poses is one nobody sees (headless watch): what only drawing
  // needs is left out.
  const bool drawn = engine::AnimationSystem::ensure(w).evaluatePoses;
  s.arena = drawn ? buildArena(w, settings.arenaSeed) : bareArena(w);
  addCrowdLoop(w, content.sounds());
  addMusic(w, content.sounds());
  addSpectators(w, content, s.arena);
  CameraParts cam = buildCamera(w);
  s.gameCamera = cam.camera;

  // Every rig starts hidden; the setup shows the chosen two.
  const FighterRigBuilder builder(content);
  engine::Transform* userCam = &cam.object->transform();
  const bool computerPlayer = settings.watch || settings.computerBoxesForPlayer;
  for (int look = 0; look < static_cast<int>(kFighterCount); ++look)
    s.playerRigs.push_back(builder.build(w, {look, computerPlayer, kPlayerSpot, kPlayerYawDegrees, userCam, false}));
  // Rig 15 is met only by fighter 14 on a fresh start ("Enemy" 0), so it is somebody else.
  for (int index = 0; index <= static_cast<int>(kFighterCount); ++index) {
    const int look = opponentLook(index);
    s.enemyRigs.push_back(builder.build(w, {look, true, kEnemySpot, 180.0f, userCam, false}));
  }
  auto& ring = w.create("RingBounds").addComponent<Ring>();
  s.sparks = &w.create("Sparks").addComponent<engine::ParticleRenderer>();
  for (auto* rigs : {&s.playerRigs, &s.enemyRigs})
    for (FighterRig& r : *rigs) {
      if (drawn) addFigures(w, r, content.skeleton());
      ring.Fighters.push_back(&r.fighter->transform());
      auto& feedback = r.fighter->addComponent<HitFeedback>();
      feedback.Figure = r.model->getComponent<engine::FigureRenderer>();
      feedback.Sparks = s.sparks;
      feedback.Flashes = settings.hitFlashes;
      if (!settings.play.koSlowMotion) r.hit->SlowMotionScale = 1.0f;
    }
  for (FighterRig& r : s.playerRigs) r.stats->BlockToggle = settings.play.blockToggle;

  // Markers: where the opponent stands, with its camera trackers riding along once the setup
  // hangs the marker under it; the glove-touch targets between the fighters.
  engine::GameObject& playerSpot = w.create("PlayerPosition");
  playerSpot.transform().setPosition(kPlayerSpot);
  engine::GameObject& enemySpot = w.create("EnemyPosition");
  enemySpot.transform().setPosition(kEnemySpot);
  enemySpot.transform().setRotation(engine::eulerDegrees(0.0f, 180.0f, 0.0f));
  engine::GameObject& enemyTracker = w.create("EnemyCameraTracker", enemySpot);
  enemyTracker.transform().setLocalPosition({0.0f, 1.2f, 0.0f});
  enemyTracker.transform().setLocalRotation(engine::eulerDegrees(0.0f, -90.0f, 0.0f));
  engine::GameObject& enemyCine = w.create("EnemyCaniTracker", enemySpot);
  enemyCine.transform().setLocalPosition(kEnemyCloseUp);
  enemyCine.transform().setLocalRotation(engine::eulerDegrees(kEnemyCloseUpPitch, kEnemyCloseUpYaw, 0.0f));
  engine::GameObject& fist1 = w.create("fistTarget1");
  fist1.transform().setPosition({0.0f, kGloveHeight, -0.05f});
  engine::GameObject& fist2 = w.create("fistTarget2");
  fist2.transform().setPosition({0.0f, kGloveHeight, 0.05f});

  // Components start and step in the order they are added: the setup first (it shows the
  // director), then the camera rig (which looks the director up when it starts, and follows
  // before the director places the camera), then the director.
  engine::GameObject& setupObject = w.create("GameUI");
  GameuiManager& ui = setupObject.addComponent<GameuiManager>();
  s.setup = &ui;
  addCameraRig(cam);
  s.cameraRig = cam.rig;
  cam.rig->Shakes = settings.cameraShake;

  // The director, hidden until the setup has linked the fighters.
  s.director = &w.create("GameSettings");
  s.director->setTag("GameSettings");
  s.director->setActive(false);
  FKManage& fk = s.director->addComponent<FKManage>();
  s.fkManage = &fk;
  fk.ControlScheme = settings.play.controls;
  fk.BlockToggle = settings.play.blockToggle;
  fk.IntroAct = true;
  fk.OfflineReward = true;
  fk.FriendlyStart = true;
  fk.fistTarget1 = &fist1.transform();
  fk.fistTarget2 = &fist2.transform();
  fk.CinemeticStart = true;
  fk.NumberOfRounds = 1;
  fk.PerRoundTime = kMinutesPerRound;
  fk.MatchStarted = true;
  // The round waits for the intro's third shot (some 6 s in, two shots of 3 s), so the bell
  // and "FIGHT" come over the side view, not over the opponent's close-up.
  fk.WaitTimer = kWaitSeconds;
  // The fighters wait in their corners through the intro shots and the waiting time.
  fk.holdPlayerOutsideRound = true;
  fk.StartingBell = &content.sounds().clip(arena_sounds::kBell);
  fk.CameraScript = cam.rig;
  fk.CamStore = &cam.store->transform();
  fk.StartUp = glm::vec3(0.0f);
  fk.StartUpRot = &cam.startUpRot->transform();
  fk.GamePos = kGameStaging;
  fk.GameRot = &cam.gameRot->transform();

  UiKit kit(w);
  const FightHud hud = FightHud::build(kit, fk, ui, settings.watch, settings.largeHudText ? kLargeTextScale : 1.0f,
                                       settings.offerWatchAgain);
  s.hud = hud.root;
  showBindings(hud, w.input().bindings());
  if (settings.watch) {
    AutoPlayer& autoPlayer = s.director->addComponent<AutoPlayer>();
    autoPlayer.Titles = {hud.winTitle, hud.failTitle};
    autoPlayer.Headers = {hud.playerHeader, hud.enemyHeader};
  } else if (settings.computerBoxesForPlayer) {
    s.director->addComponent<AutoPlayer>();
  }
  ui.gameSetting = s.director;
  ui.Audiance = s.arena.crowd;
  for (FighterRig& r : s.playerRigs) ui.PlayerBoxers.push_back(r.root);
  for (FighterRig& r : s.enemyRigs) {
    ui.EnemyBoxer.push_back(r.root);
    ui.EnemyNames.emplace_back(fighterLook(r.look).name);
  }
  ui.PlayerPosition = &playerSpot.transform();
  ui.EnemyPosition = &enemySpot.transform();
  ui.EnemyCameraTracker = &enemyTracker.transform();
  ui.EnemyCaniTracker = &enemyCine.transform();
  ui.HealthEnemy = ui.HealthPlayer = kBaseHealth;
  ui.StamnaEnemy = ui.StamnaPlayer = kBaseStamina;
  return s;
}

int GamePlayScene::opponentLook(int rig) { return rig >= 0 && rig < static_cast<int>(kFighterCount) ? rig : 0; }

void GamePlayScene::add(engine::World& world, const FighterContent& content, const GamePlaySettings& settings,
                        Built onBuilt) {
  addLive(world, content, [settings] { return settings; }, std::move(onBuilt));
}

void GamePlayScene::addLive(engine::World& world, const FighterContent& content, SettingsNow settings, Built onBuilt) {
  // The struct lives with the registration so that what onBuilt keeps of it stays valid.
  auto scene = std::make_shared<GamePlayScene>();
  world.scenes().add(kBuildIndex, kName, [&content, settings, onBuilt, scene](engine::World& w) {
    *scene = GamePlayScene::build(w, content, settings());
    if (onBuilt) onBuilt(*scene);
  });
}

}  // namespace game
