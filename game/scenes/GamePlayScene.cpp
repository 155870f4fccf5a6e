#include "game/scenes/GamePlayScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraRig.h"
#include "game/sound/RoundBell.h"
#include "game/content/FighterFigures.h"
#include "game/content/FighterContent.h"
#include "game/content/FighterLooks.h"
#include "game/arena/Ring.h"
#include "game/fightscene/AutoPlayer.h"
#include "game/fightscene/GameuiManager.h"
#include "game/fightscene/PanelFocus.h"
#include "game/fightscene/PauseShortcuts.h"
#include "game/match/FKManage.h"
#include "game/touch/LeftAndroidController.h"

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
constexpr glm::vec3 kEnemyCloseUp{0.95f, 1.64f, 0.95f};
constexpr float kEnemyCloseUpYaw = 225.0f;
// Glove height between the fighters, for the glove touch.
constexpr float kGloveHeight = 1.25f;

// Opponent names drawn at random.
const std::vector<std::string> kOpponentNames{"Rocco Vance", "Dex Marlowe", "Ivo Brandt", "Tariq Sol",
                                              "Mara Quell", "Joss Harlan", "Kenji Arata", "Lyle Okafor"};

// --- UI helpers: an element anchored at anchor (also its pivot), moved by position, of size.
template <class T>
T& element(engine::World& w, engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
           glm::vec2 size) {
  T& e = w.create(name, parent).template addComponent<T>();
  e.anchorMin = e.anchorMax = e.pivot = anchor;
  e.position = position;
  e.size = size;
  return e;
}

engine::GameObject& group(engine::World& w, engine::GameObject& parent, const std::string& name) {
  auto& e = w.create(name, parent).addComponent<engine::UIElement>();
  e.stretchToParent();
  e.raycastTarget = false;
  return e.gameObject();
}

engine::Image& panel(engine::World& w, engine::GameObject& parent, const std::string& name, glm::vec4 colour) {
  auto& e = w.create(name, parent).addComponent<engine::Image>();
  e.stretchToParent();
  e.color = colour;
  return e;
}

engine::Text& label(engine::World& w, engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, float fontSize, const std::string& text,
                    engine::TextAlign align = engine::TextAlign::Center) {
  auto& t = element<engine::Text>(w, parent, name, anchor, position, size);
  t.fontSize = fontSize;
  t.color = {1.0f, 1.0f, 1.0f, 1.0f};
  t.text = text;
  t.alignment = align;
  t.wrap = false;
  return t;
}

engine::Slider& bar(engine::World& w, engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, glm::vec4 fill, bool mirrored) {
  auto& s = element<engine::Slider>(w, parent, name, anchor, position, size);
  s.raycastTarget = false;
  s.interactable = false;
  s.color = {0.05f, 0.05f, 0.07f, 0.75f};
  s.fillColor = fill;
  s.direction = mirrored ? engine::Slider::Direction::RightToLeft : engine::Slider::Direction::LeftToRight;
  return s;
}

engine::Button& button(engine::World& w, engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, const std::string& caption, engine::Component& target, const char* message) {
  auto& b = element<engine::Button>(w, parent, name, anchor, position, {220.0f, 56.0f});
  b.imageName = "rounded";
  b.color = {0.85f, 0.12f, 0.1f, 1.0f};
  b.onClick.bind(target, message);
  auto& t = label(w, b.gameObject(), "Caption", {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 56.0f}, 24.0f, caption);
  t.raycastTarget = false;
  return b;
}

// A round on-screen button that calls the director with 1 while pressed and 0 on release.
void touchButton(engine::World& w, engine::GameObject& parent, const char* caption, glm::vec2 position, FKManage& director,
                 const char* message) {
  auto& img = element<engine::Image>(w, parent, std::string(caption) + "Button", {1.0f, 1.0f}, position, {120.0f, 120.0f});
  img.imageName = "circle";
  img.color = {1.0f, 1.0f, 1.0f, 0.28f};
  auto& trigger = img.gameObject().addComponent<engine::EventTrigger>();
  trigger.on(engine::EventTriggerType::PointerDown).bind(director, message, engine::MessageArg::ofInt(1));
  trigger.on(engine::EventTriggerType::PointerUp).bind(director, message, engine::MessageArg::ofInt(0));
  label(w, img.gameObject(), "Caption", {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 40.0f}, 22.0f, caption).raycastTarget = false;
}

// --- The parts of the scene.

struct CameraParts {
  CameraRig* rig = nullptr;
  engine::GameObject* object = nullptr;
  engine::GameObject* holder = nullptr;
  engine::GameObject* store = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* startUpRot = nullptr;
  engine::GameObject* gameRot = nullptr;
};

// rig (follows the fighters) -> offset (the side view) -> holder (shakes) -> staging (eased
// by the director) -> the game camera (placed by the director's shots).
CameraParts buildCamera(engine::World& w) {
  CameraParts c;
  c.object = &w.create("CameraRig");
  // Built where it will follow to — midway between the corners, turned as the player's camera
  // tracker — so that its first frames do not swing the intro's first close-up away.
  c.object->transform().setPosition((kPlayerSpot + kEnemySpot) * 0.5f);
  c.object->transform().setRotation(engine::eulerDegrees(0.0f, kPlayerYawDegrees + kCameraTrackerYawDegrees, 0.0f));
  engine::GameObject& offset = w.create("CameraOffset", *c.object);
  offset.transform().setLocalPosition(kCameraOffset);
  offset.transform().setLocalRotation(engine::eulerDegrees(kCameraPitch, 0.0f, 0.0f));
  c.holder = &w.create("MainCamHolder", offset);
  c.store = &w.create("CamStore", *c.holder);
  c.camera = &w.create("GameCamera", *c.store);
  c.camera->setTag("MainCamera");
  c.camera->addComponent<engine::Camera>().fieldOfView = 60.0f;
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
}

struct Hud {
  engine::GameObject* root = nullptr;
  engine::GameObject* gameScreen = nullptr;
  engine::GameObject* endScreen = nullptr;
  engine::GameObject* keyboardHelp = nullptr;
  engine::GameObject* touchControls = nullptr;
  engine::GameObject* winPanel = nullptr;
  engine::GameObject* failPanel = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* resultPanel = nullptr;
  engine::GameObject* loadingPanel = nullptr;
  std::vector<PanelFocus::Panel> focus;  // the screens with controls, bottom to top
};

constexpr glm::vec4 kHealthFill{0.86f, 0.13f, 0.1f, 1.0f};
constexpr glm::vec4 kStaminaFill{0.96f, 0.74f, 0.12f, 1.0f};
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.62f};
const char* const kRatingNames[4] = {"PWR", "SPD", "DEF", "STA"};
const char* const kResultRows[4] = {"PUNCHES LANDED", "KICKS LANDED", "BLOCKS", "ACCURACY %"};

// One side's bars, names, banner and ratings; side 0 is the player's (left), 1 the opponent's.
void fighterPanel(engine::World& w, Hud& hud, engine::GameObject& canvas, FKManage& fk, GameuiManager& ui, int side) {
  const bool right = side == 1;
  const glm::vec2 corner{right ? 1.0f : 0.0f, 0.0f};
  const float x = right ? -40.0f : 40.0f;
  const auto align = right ? engine::TextAlign::Right : engine::TextAlign::Left;
  engine::GameObject& screen = *hud.gameScreen;
  engine::Text& spaced = label(w, screen, right ? "Player2NameUI" : "Player1NameUI", corner, {x, 20.0f}, {480.0f, 30.0f},
                               22.0f, "", align);
  engine::Slider& health = bar(w, screen, right ? "EnemyHBar" : "HealthBar", corner, {x, 54.0f}, {460.0f, 26.0f},
                               kHealthFill, right);
  engine::Slider& stamina = bar(w, screen, right ? "EnemySBar" : "StaminaBar", corner, {x, 84.0f}, {360.0f, 12.0f},
                                kStaminaFill, right);
  (right ? fk.Player2NameUI : fk.Player1NameUI) = &spaced;
  (right ? fk.EnemyHBar : fk.HealthBar) = &health;
  (right ? fk.EnemySBar : fk.StaminaBar) = &stamina;

  // The fighter's card, also seen during the intro shots: the name and the four ratings.
  engine::Text& banner = label(w, canvas, right ? "Player2NameBanner" : "Player1NameBanner", corner, {x, 106.0f},
                               {380.0f, 24.0f}, 18.0f, "", align);
  (right ? fk.Player2NameBanner : fk.Player1NameBanner) = &banner;
  for (int k = 0; k < 4; ++k) {
    const float y = 134.0f + 18.0f * static_cast<float>(k);
    label(w, canvas, "RatingName", corner, {x, y}, {40.0f, 16.0f}, 13.0f, kRatingNames[k], align);
    engine::Slider& s = bar(w, canvas, "Rating", corner, {x + (right ? -46.0f : 46.0f), y + 3.0f}, {150.0f, 10.0f},
                            {0.35f, 0.7f, 0.95f, 1.0f}, right);
    s.setRange(0.0f, 100.0f);
    engine::Text& n = label(w, canvas, "RatingValue", corner, {x + (right ? -202.0f : 202.0f), y}, {40.0f, 16.0f}, 13.0f,
                            "", align);
    (right ? ui.SpecifacationEnemy : ui.Specifacations)[static_cast<std::size_t>(k)] = &s;
    (right ? ui.SpecficTextEnemy : ui.SpecficText)[static_cast<std::size_t>(k)] = &n;
  }
}

void endScreens(engine::World& w, Hud& hud, engine::GameObject& canvas, FKManage& fk, GameuiManager& ui) {
  hud.endScreen = &group(w, canvas, "EndScreen");
  label(w, *hud.endScreen, "KnockOut", {0.5f, 0.0f}, {0.0f, 24.0f}, {600.0f, 110.0f}, 104.0f, "K.O.").color = {
      1.0f, 0.85f, 0.2f, 1.0f};
  auto& band = element<engine::Image>(w, *hud.endScreen, "NamesBand", {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 48.0f});
  band.color = kShade;
  band.raycastTarget = false;
  fk.Player1NameUI2 = &label(w, band.gameObject(), "Player1NameUI2", {0.5f, 0.5f}, {-190.0f, 0.0f}, {340.0f, 30.0f},
                             24.0f, "", engine::TextAlign::Right);
  label(w, band.gameObject(), "Versus", {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 30.0f}, 20.0f, "vs");
  fk.Player2NameUI2 = &label(w, band.gameObject(), "Player2NameUI2", {0.5f, 0.5f}, {190.0f, 0.0f}, {340.0f, 30.0f},
                             24.0f, "", engine::TextAlign::Left);
  hud.endScreen->setActive(false);

  // Win and loss: a title over the whole screen and the way on; the result rows between.
  auto outcome = [&](const std::string& which, const char* title, glm::vec4 colour, const char* again) {
    engine::GameObject& p = panel(w, canvas, which + "Panel", {0.02f, 0.02f, 0.04f, 0.82f}).gameObject();
    label(w, p, which + "Title", {0.5f, 0.0f}, {0.0f, 140.0f}, {800.0f, 100.0f}, 84.0f, title).color = colour;
    engine::Button& first = button(w, p, "Again", {0.5f, 1.0f}, {-130.0f, -60.0f}, again, ui, "ClickRestart");
    button(w, p, "Home", {0.5f, 1.0f}, {130.0f, -60.0f}, "HOME", ui, "ClickHome");
    p.setActive(false);
    hud.focus.push_back({&p, &first.gameObject()});
    return &p;
  };
  hud.winPanel = outcome("Win", "YOU WIN", {1.0f, 0.85f, 0.2f, 1.0f}, "NEXT FIGHT");
  label(w, *hud.winPanel, "Reward", {0.5f, 0.0f}, {0.0f, 240.0f}, {600.0f, 36.0f}, 28.0f, "+1000 COINS");
  hud.failPanel = outcome("Fail", "YOU LOSE", {0.9f, 0.3f, 0.25f, 1.0f}, "RETRY");

  auto& rows = element<engine::Image>(w, canvas, "ResultPanel", {0.5f, 0.5f}, {0.0f, 95.0f}, {640.0f, 250.0f});
  rows.color = {0.08f, 0.08f, 0.11f, 0.9f};
  rows.imageName = "rounded";
  hud.resultPanel = &rows.gameObject();
  label(w, *hud.resultPanel, "You", {0.5f, 0.0f}, {60.0f, 18.0f}, {120.0f, 26.0f}, 20.0f, "YOU");
  label(w, *hud.resultPanel, "Them", {0.5f, 0.0f}, {200.0f, 18.0f}, {140.0f, 26.0f}, 20.0f, "OPPONENT");
  for (std::size_t k = 0; k < 4; ++k) {
    const float y = 64.0f + 44.0f * static_cast<float>(k);
    label(w, *hud.resultPanel, "Row", {0.5f, 0.0f}, {-170.0f, y}, {260.0f, 30.0f}, 20.0f, kResultRows[k],
          engine::TextAlign::Left);
    ui.resultPlayer[k] = &label(w, *hud.resultPanel, "ResultPlayer", {0.5f, 0.0f}, {60.0f, y}, {120.0f, 30.0f}, 24.0f, "");
    ui.ResultEnemy[k] = &label(w, *hud.resultPanel, "ResultEnemy", {0.5f, 0.0f}, {200.0f, y}, {120.0f, 30.0f}, 24.0f, "");
  }
  hud.resultPanel->setActive(false);

  hud.pausePanel = &panel(w, canvas, "PausePanel", kShade).gameObject();
  label(w, *hud.pausePanel, "Title", {0.5f, 0.5f}, {0.0f, -150.0f}, {600.0f, 90.0f}, 72.0f, "PAUSED");
  engine::Button& resume =
      button(w, *hud.pausePanel, "Resume", {0.5f, 0.5f}, {0.0f, -30.0f}, "RESUME", ui, "ResumeBtnClick");
  hud.focus.push_back({hud.pausePanel, &resume.gameObject()});
  button(w, *hud.pausePanel, "Restart", {0.5f, 0.5f}, {0.0f, 40.0f}, "RESTART", ui, "ClickRestart");
  button(w, *hud.pausePanel, "Home", {0.5f, 0.5f}, {0.0f, 110.0f}, "HOME", ui, "ClickHome");
  hud.pausePanel->setActive(false);

  hud.loadingPanel = &panel(w, canvas, "LoadingPanel", {0.02f, 0.02f, 0.03f, 1.0f}).gameObject();
  label(w, *hud.loadingPanel, "Loading", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f}, 44.0f, "LOADING...");
  hud.loadingPanel->setActive(false);
}

void controls(engine::World& w, Hud& hud, FKManage& fk) {
  hud.keyboardHelp = &group(w, *hud.gameScreen, "KeyboardHelp");
  label(w, *hud.keyboardHelp, "Keys", {0.5f, 1.0f}, {0.0f, -14.0f}, {640.0f, 22.0f}, 15.0f,
        "ARROWS / WASD move   J punch   K kick   L block   SPACE dodge   ESC pause");

  hud.touchControls = &group(w, *hud.gameScreen, "TouchControls");
  auto& area = w.create("JoystickArea", *hud.touchControls).addComponent<engine::Image>();
  area.anchorMin = {0.0f, 0.25f};
  area.anchorMax = {0.5f, 1.0f};
  area.size = {0.0f, 0.0f};
  area.color = {1.0f, 1.0f, 1.0f, 0.0f};
  area.gameObject().addComponent<engine::EventTrigger>();
  auto& base = element<engine::Image>(w, area.gameObject(), "JoystickBase", {0.5f, 0.5f}, {0, 0}, {200.0f, 200.0f});
  base.imageName = "circle";
  base.color = {1.0f, 1.0f, 1.0f, 0.22f};
  base.raycastTarget = false;
  auto& knob = element<engine::Image>(w, area.gameObject(), "JoystickKnob", {0.5f, 0.5f}, {0, 0}, {90.0f, 90.0f});
  knob.imageName = "circle";
  knob.color = {1.0f, 1.0f, 1.0f, 0.55f};
  knob.raycastTarget = false;
  base.gameObject().setActive(false);
  knob.gameObject().setActive(false);
  auto& stick = area.gameObject().addComponent<LeftAndroidController>();
  stick.JoyStickBackground = &base.gameObject();
  stick.JoyStick = &knob.gameObject();
  stick.MaxStickDistance = 90.0f;
  stick.JoyStickBackgroundScaleFactor = 1.0f;
  stick.JoyStickScaleFactor = 1.0f;

  touchButton(w, *hud.touchControls, "PUNCH", {-60.0f, -60.0f}, fk, "PunchFunc");
  touchButton(w, *hud.touchControls, "KICK", {-200.0f, -60.0f}, fk, "KickFunc");
  touchButton(w, *hud.touchControls, "BLOCK", {-60.0f, -200.0f}, fk, "BlockFunc");
  touchButton(w, *hud.touchControls, "DODGE", {-200.0f, -200.0f}, fk, "DodgeFunc");
}

Hud buildHud(engine::World& w, FKManage& fk, GameuiManager& ui) {
  Hud hud;
  hud.root = &w.create("HUD");
  hud.root->addComponent<engine::Canvas>();
  engine::GameObject& canvas = *hud.root;
  hud.gameScreen = &group(w, canvas, "GameScreen");
  fighterPanel(w, hud, canvas, fk, ui, 0);
  fighterPanel(w, hud, canvas, fk, ui, 1);
  fk.Timer = &label(w, *hud.gameScreen, "Timer", {0.5f, 0.0f}, {0.0f, 16.0f}, {180.0f, 56.0f}, 46.0f, "");
  label(w, *hud.gameScreen, "LevelCaption", {0.5f, 0.0f}, {0.0f, 74.0f}, {120.0f, 18.0f}, 14.0f, "LEVEL");
  ui.levennum = &label(w, *hud.gameScreen, "Level", {0.5f, 0.0f}, {0.0f, 92.0f}, {160.0f, 26.0f}, 22.0f, "1");
  auto& pause = button(w, *hud.gameScreen, "PauseButton", {0.5f, 0.0f}, {0.0f, 124.0f}, "II", ui, "PauseBtnClick");
  pause.size = {56.0f, 40.0f};
  controls(w, hud, fk);
  endScreens(w, hud, canvas, fk, ui);
  fk.EndScreenUI = hud.endScreen;
  fk.GameScreenUI = hud.gameScreen;
  fk.ControlSchemeOBJ = hud.keyboardHelp;
  fk.MobileControlOBJ = hud.touchControls;
  ui.gameWinPanel = hud.winPanel;
  ui.GameFail = hud.failPanel;
  ui.GamePause = hud.pausePanel;
  ui.panelResult = hud.resultPanel;
  ui.loadingPanel = hud.loadingPanel;
  hud.root->addComponent<PauseShortcuts>().Manager = &ui;
  hud.root->addComponent<PanelFocus>().Panels = hud.focus;
  return hud;
}

}  // namespace

GamePlayScene GamePlayScene::build(engine::World& w, const FighterContent& content, const GamePlaySettings& settings) {
  GamePlayScene s;
  s.arena = buildArena(w, settings.arenaSeed);
  CameraParts cam = buildCamera(w);
  s.gameCamera = cam.camera;

  // Every rig starts hidden; the setup shows the chosen two.
  const FighterRigBuilder builder(content);
  engine::Transform* userCam = &cam.object->transform();
  for (int look = 0; look < static_cast<int>(kFighterCount); ++look)
    s.playerRigs.push_back(builder.build(w, {look, settings.watch, kPlayerSpot, kPlayerYawDegrees, userCam, false}));
  // Rig 15 is met only by fighter 14 on a fresh start ("Enemy" 0), so it is somebody else.
  for (int index = 0; index <= static_cast<int>(kFighterCount); ++index) {
    const int look = index < static_cast<int>(kFighterCount) ? index : 0;
    s.enemyRigs.push_back(builder.build(w, {look, true, kEnemySpot, 180.0f, userCam, false}));
  }
  auto& ring = w.create("RingBounds").addComponent<Ring>();
  for (auto* rigs : {&s.playerRigs, &s.enemyRigs})
    for (FighterRig& r : *rigs) {
      addFigures(w, r, content.skeleton());
      ring.Fighters.push_back(&r.fighter->transform());
    }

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
  enemyCine.transform().setLocalRotation(engine::eulerDegrees(0.0f, kEnemyCloseUpYaw, 0.0f));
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

  // The director, hidden until the setup has linked the fighters.
  s.director = &w.create("GameSettings");
  s.director->setTag("GameSettings");
  s.director->setActive(false);
  FKManage& fk = s.director->addComponent<FKManage>();
  s.fkManage = &fk;
  fk.ControlScheme = settings.controlScheme;
  fk.IntroAct = true;
  fk.OfflineReward = true;
  fk.FriendlyStart = true;
  fk.fistTarget1 = &fist1.transform();
  fk.fistTarget2 = &fist2.transform();
  fk.RandomPlayerName = kOpponentNames;
  fk.CinemeticStart = true;
  fk.NumberOfRounds = 1;
  fk.PerRoundTime = kMinutesPerRound;
  fk.MatchStarted = true;
  // The fighters wait in their corners through the intro shots and the waiting time.
  fk.holdPlayerOutsideRound = true;
  fk.StartingBell = &roundBell();
  fk.CameraScript = cam.rig;
  fk.CamStore = &cam.store->transform();
  fk.StartUp = glm::vec3(0.0f);
  fk.StartUpRot = &cam.startUpRot->transform();
  fk.GamePos = kGameStaging;
  fk.GameRot = &cam.gameRot->transform();
  if (settings.watch) s.director->addComponent<AutoPlayer>();

  s.hud = buildHud(w, fk, ui).root;
  ui.gameSetting = s.director;
  ui.Audiance = s.arena.crowd;
  for (FighterRig& r : s.playerRigs) ui.PlayerBoxers.push_back(r.root);
  for (FighterRig& r : s.enemyRigs) ui.EnemyBoxer.push_back(r.root);
  ui.PlayerPosition = &playerSpot.transform();
  ui.EnemyPosition = &enemySpot.transform();
  ui.EnemyCameraTracker = &enemyTracker.transform();
  ui.EnemyCaniTracker = &enemyCine.transform();
  ui.HealthEnemy = ui.HealthPlayer = kBaseHealth;
  ui.StamnaEnemy = ui.StamnaPlayer = kBaseStamina;
  return s;
}

void GamePlayScene::add(engine::World& world, const FighterContent& content, const GamePlaySettings& settings) {
  world.scenes().add(kBuildIndex, kName,
                     [&content, settings](engine::World& w) { GamePlayScene::build(w, content, settings); });
}

}  // namespace game
