// The main menu ("mainMenue", build index 1), seen over the empty hall. The main panel shows
// the coin balance, the level and the next opponent (named as the fight will name it), with
// play, practice, fighter selection, privacy and quit; the selection panel has fifteen fighter
// buttons, the chosen fighter turning slowly under the lights in the ring, its four ratings
// with their values and captions, and back; the privacy panel sums up what the game keeps and
// opens the privacy page; the loading panel shows "Loading N%" before the fight ("GamePlay")
// loads. Each of the main and selection panels has its own camera. The back key closes the
// privacy panel, leaves the selection panel, and from the main panel returns to scene 0.
// With the player's settings store the main panel also opens the settings screen and its
// controls screen (SettingsScreen); the back key cancels a remap, then leaves those screens.
#include "game/scenes/MainMenuScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/arena/ArenaBuilder.h"
#include "game/content/FighterContent.h"
#include "game/content/FighterFigures.h"
#include "game/content/FighterLooks.h"
#include "game/content/FighterRig.h"
#include "game/menu/BackKey.h"
#include "game/menu/ControllerRefocus.h"
#include "game/menu/CoveFalse.h"
#include "game/menu/ExitOut.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MainMenueManager.h"
#include "game/menu/TurnTable.h"
#include "game/scenes/AmbienceBuilder.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/MenuFit.h"
#include "game/scenes/SettingsScreen.h"
#include "game/scenes/UiKit.h"
#include "game/settings/SettingsMenu.h"

namespace game {

namespace {

// --- The hall: the fighter on show stands in the middle of the ring, facing +z.
constexpr glm::vec3 kShowSpot{0.0f, 0.0f, 0.0f};
constexpr float kSkeletonHeight = 1.8f;  // the animation skeleton's standing height
constexpr float kTurnDegreesPerSecond = 14.0f;
// The main panel's wide shot from a corner, and the selection's view from the front, inside
// the ropes, aimed beside the fighter so it stands between the buttons and the ratings.
constexpr glm::vec3 kMainCameraAt{5.6f, 3.1f, 6.4f};
constexpr glm::vec3 kMainCameraLook{-1.4f, 0.7f, 0.0f};
constexpr glm::vec3 kFighterCameraAt{0.64f, 1.0f, 2.9f};
constexpr glm::vec3 kFighterCameraLook{0.64f, 0.95f, 0.0f};
// A portrait window stacks the selection's buttons above the fighter and puts the ratings at
// the bottom right (MenuFit): the view then takes in more and looks up a little, so that the
// tallest fighter stands whole in the lower left, between the buttons' backdrop, the ratings
// and BACK. Narrower windows than 400x720 see as far across and farther up and down.
constexpr glm::vec3 kNarrowFighterCameraAt{-0.5f, 1.0f, 2.9f};
constexpr glm::vec3 kNarrowFighterCameraLook{-0.5f, 1.58f, 0.0f};
constexpr float kNarrowFighterFieldOfView = 75.0f;
constexpr float kNarrowFighterKeepWidth = 400.0f / 720.0f;

const char* const kRatingCaptions[4] = {"POWER", "SPEED", "DEFENCE", "STAMINA"};
constexpr glm::vec4 kRatingFill{0.35f, 0.7f, 0.95f, 1.0f};
constexpr glm::vec2 kFighterButton{190.0f, 46.0f};
// A portrait window's arrangement (MenuFit): the selection's buttons in narrower columns at the
// top, the ratings at the bottom right over the fighter.
constexpr glm::vec2 kNarrowFighterButton{164.0f, 46.0f};
constexpr glm::vec2 kNarrowFighterStep{172.0f, 56.0f};
constexpr float kNarrowWidth = MenuFit::kLeastRoom.x;

engine::UIElement& elementOf(engine::GameObject& o) { return *o.getComponent<engine::UIElement>(); }
engine::UIElement& captionOf(engine::Button& b) { return elementOf(b.gameObject().transform().child(0)->gameObject()); }

engine::GameObject& camera(engine::World& w, const char* name, glm::vec3 at, glm::vec3 look, float fov) {
  engine::GameObject& o = w.create(name);
  o.setTag("MainCamera");
  o.transform().setPosition(at);
  o.transform().setRotation(engine::lookRotation(glm::normalize(look - at)));
  o.addComponent<engine::Camera>().fieldOfView = fov;
  o.addComponent<engine::AudioListener>();
  return o;
}

// One display model: the look's figure on the fighter controller, standing in its idle
// ("Locomotion" with no input), turning slowly.
engine::GameObject& displayModel(engine::World& w, const FighterContent& content, int look) {
  const FighterLook& l = fighterLook(look);
  engine::GameObject& root = w.create("Charator " + std::string(l.name));
  root.transform().setPosition(kShowSpot);
  root.addComponent<TurnTable>().DegreesPerSecond = kTurnDegreesPerSecond;
  engine::GameObject& fighter = w.create(std::string(l.name), root);
  fighter.transform().setLocalScale(glm::vec3(l.height / kSkeletonHeight));
  FighterRig rig;
  rig.look = look;
  rig.model = &w.create("Model", fighter);
  rig.animator = &fighter.addComponent<engine::Animator>();
  rig.animator->setController(&content.fighterController(), &content.skeleton());
  addFigures(w, rig, content.skeleton());
  return root;
}

engine::Text& heading(UiKit& kit, engine::GameObject& parent, const char* name, glm::vec2 at, float size,
                      const std::string& text) {
  return kit.label(parent, name, {0.0f, 0.0f}, at, {560.0f, size + 8.0f}, size, text, engine::TextAlign::Left);
}

// A heading of the main panel, kept inside a narrow room.
engine::Text& heading(UiKit& kit, MenuFit& fit, engine::GameObject& parent, const char* name, glm::vec2 at, float size,
                      const std::string& text) {
  engine::Text& t = heading(kit, parent, name, at, size, text);
  fit.narrow(t, {0.0f, 0.0f}, at, {kNarrowWidth - at.x - 24.0f, t.size.y});
  return t;
}

void buildMainPanel(UiKit& kit, MainMenuScene& s, MainMenueManager& m, MenuFit& fit) {
  engine::GameObject& p = *s.mainPanel;
  auto& column = kit.element<engine::Image>(p, "Column", {0.0f, 0.0f}, {0.0f, 0.0f}, {420.0f, 720.0f});
  column.color = UiKit::kBackdrop;
  column.raycastTarget = false;
  heading(kit, fit, p, "Title", {48.0f, 40.0f}, 64.0f, "RINGSIDE").color = UiKit::kGold;
  heading(kit, fit, p, "CoinCaption", {48.0f, 132.0f}, 18.0f, "COINS");
  m.TotalCoin = &heading(kit, fit, p, "TotalCoin", {48.0f, 154.0f}, 40.0f, "");
  m.LevelText = &heading(kit, fit, p, "Level", {48.0f, 206.0f}, 24.0f, "");
  m.NextOpponent = &heading(kit, fit, p, "NextOpponent", {48.0f, 238.0f}, 24.0f, "");
  struct Control {
    const char* name;
    const char* caption;
    engine::Component* target;
    const char* message;
  };
  const Control controls[] = {{"Play", "PLAY", &m, "playBtn"},
                              {"Practice", "PRACTICE", &m, "clickPratice"},
                              {"Fighters", "FIGHTERS", &m, "clickP"},
                              {"Privacy", "PRIVACY", &m, "clickPrivacyBtn"},
                              {"Settings", "SETTINGS", s.settingsMenu, "openSettings"},
                              {"Quit", "QUIT", s.loader, "QuitGame"}};
  float y = 300.0f;
  engine::GameObject* first = nullptr;
  for (const Control& c : controls) {
    if (!c.target) continue;  // no settings store, no settings button
    engine::Button& b = kit.button(p, c.name, {0.0f, 0.0f}, {48.0f, y}, c.caption, *c.target, c.message);
    b.size = {300.0f, 56.0f};
    if (!first) first = &b.gameObject();
    y += 70.0f;
  }
  kit.focusPanel(p, *first);
}

void ratings(UiKit& kit, engine::GameObject& p, MainMenueManager& m, MenuFit& fit) {
  auto& box = kit.element<engine::Image>(p, "Ratings", {1.0f, 0.5f}, {-24.0f, 0.0f}, {280.0f, 190.0f});
  fit.narrow(box, {1.0f, 1.0f}, {-24.0f, -120.0f}, box.size);
  box.color = UiKit::kBackdrop;
  box.imageName = "rounded";
  box.raycastTarget = false;
  for (std::size_t k = 0; k < 4; ++k) {
    const float y = 22.0f + 40.0f * static_cast<float>(k);
    engine::GameObject& b = box.gameObject();
    kit.label(b, std::string("Caption") + kRatingCaptions[k], {0.0f, 0.0f}, {14.0f, y}, {96.0f, 24.0f}, 17.0f,
              kRatingCaptions[k], engine::TextAlign::Left);
    engine::Slider& s = kit.bar(b, "Specifacations" + std::to_string(k + 1), {0.0f, 0.0f}, {110.0f, y + 6.0f},
                                {110.0f, 12.0f}, kRatingFill);
    s.setRange(0.0f, 100.0f);
    m.Specifacations[k] = &s;
    m.TextSpecifacations[k] = &kit.label(b, "TextSpecifacations" + std::to_string(k + 1), {0.0f, 0.0f},
                                         {226.0f, y}, {42.0f, 24.0f}, 20.0f, "", engine::TextAlign::Right);
  }
}

void buildSelectionPanel(UiKit& kit, MainMenuScene& s, MainMenueManager& m, MenuFit& fit) {
  s.selectionPanel = &kit.group(*s.canvas, "CharatorSelectionPanel");
  engine::GameObject& p = *s.selectionPanel;
  auto& column = kit.element<engine::Image>(p, "Column", {0.0f, 0.0f}, {0.0f, 0.0f}, {690.0f, 720.0f});
  column.color = UiKit::kBackdrop;
  column.raycastTarget = false;
  fit.narrow(column, {0.0f, 0.0f}, {0.0f, 0.0f}, {kNarrowWidth, 400.0f});
  engine::Text& title = heading(kit, p, "Title", {40.0f, 30.0f}, 40.0f, "CHOOSE YOUR FIGHTER");
  title.color = UiKit::kGold;
  fit.narrow(title, {0.0f, 0.0f}, {24.0f, 24.0f}, {kNarrowWidth - 48.0f, 48.0f});
  for (int i = 0; i < static_cast<int>(kFighterCount); ++i) {
    const glm::vec2 at{40.0f + 210.0f * static_cast<float>(i % 3), 100.0f + 60.0f * static_cast<float>(i / 3)};
    engine::Button& b = kit.button(p, "Fighter" + std::to_string(i), {0.0f, 0.0f}, at,
                                   std::string(fighterLook(i).name), m, "nextCharator", engine::MessageArg::ofInt(i));
    b.size = kFighterButton;
    b.gameObject().transform().child(0)->gameObject().getComponent<engine::Text>()->fontSize = 19.0f;
    captionOf(b).size = kFighterButton;
    const glm::vec2 narrowAt{20.0f + kNarrowFighterStep.x * static_cast<float>(i % 3),
                             88.0f + kNarrowFighterStep.y * static_cast<float>(i / 3)};
    fit.narrow(b, {0.0f, 0.0f}, narrowAt, kNarrowFighterButton);
    fit.narrow(captionOf(b), {0.5f, 0.5f}, {0.0f, 0.0f}, kNarrowFighterButton);
    s.fighterButtons.push_back(&b.gameObject());
    m.CharatorButtons.push_back(&b);
  }
  kit.button(p, "Back", {0.0f, 1.0f}, {40.0f, -40.0f}, "BACK", m, "backCharator");
  ratings(kit, p, m, fit);
  kit.focusPanel(p, *s.fighterButtons.front());
  p.setActive(false);
}

void buildPrivacyPanel(UiKit& kit, MainMenuScene& s, MainMenueManager& m, MenuFit& fit) {
  s.privacyPanel = &kit.panel(*s.canvas, "PrivacyPanel", UiKit::kShade).gameObject();
  engine::GameObject& p = *s.privacyPanel;
  CoveFalse& close = p.addComponent<CoveFalse>();
  auto& box = kit.element<engine::Image>(p, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 400.0f});
  box.imageName = "rounded";
  box.color = {0.08f, 0.08f, 0.11f, 0.96f};
  fit.narrow(box, {0.5f, 0.5f}, {0.0f, 0.0f}, {kNarrowWidth - 40.0f, 560.0f});
  engine::GameObject& b = box.gameObject();
  engine::Text& title = kit.label(b, "Title", {0.5f, 0.0f}, {0.0f, 26.0f}, {700.0f, 46.0f}, 36.0f, "PRIVACY");
  title.color = UiKit::kGold;
  fit.narrow(title, {0.5f, 0.0f}, {0.0f, 26.0f}, {kNarrowWidth - 80.0f, 46.0f});
  engine::Text& text = kit.label(
      b, "Summary", {0.5f, 0.0f}, {0.0f, 90.0f}, {680.0f, 190.0f}, 21.0f,
      "Your progress is kept in a file on this machine. A crash log, also kept here, holds no "
      "identifier of you or your machine. Nothing is sent anywhere.",
      engine::TextAlign::Left);
  text.wrap = true;
  fit.narrow(text, {0.5f, 0.0f}, {0.0f, 90.0f}, {kNarrowWidth - 80.0f, 300.0f});
  engine::Button& open = kit.button(b, "ReadPolicy", {0.5f, 1.0f}, {-130.0f, -34.0f}, "READ POLICY", m, "clickPrivacy");
  kit.button(b, "Close", {0.5f, 1.0f}, {130.0f, -34.0f}, "CLOSE", close, "offThis");
  s.loader->AddressText = &kit.label(b, "Address", {0.5f, 1.0f}, {0.0f, -100.0f}, {700.0f, 22.0f}, 15.0f, "");
  fit.narrow(*s.loader->AddressText, {0.5f, 1.0f}, {0.0f, -100.0f}, {kNarrowWidth - 80.0f, 22.0f});
  kit.focusPanel(p, open.gameObject());
  p.setActive(false);
}

void buildLoadingPanel(UiKit& kit, MainMenuScene& s, MenuFit& fit) {
  engine::Image& loading = kit.panel(*s.canvas, "LoadingPanel", {0.02f, 0.02f, 0.03f, 1.0f});
  loading.modal = true;  // the menu under it takes no keys while the fight loads
  s.loadingPanel = &loading.gameObject();
  s.loader->LoadingText =
      &kit.label(*s.loadingPanel, "LoadingText", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f}, 44.0f, "LOADING...");
  fit.narrow(*s.loader->LoadingText, {0.5f, 0.5f}, {0.0f, 0.0f}, {kNarrowWidth - 40.0f, 60.0f});
  s.loadingPanel->setActive(false);
}

// The back key, read in this order: swallowed while loading, then closing the privacy panel,
// then leaving the selection; otherwise ExitOut returns to scene 0. BackKey steps before
// ExitOut, so it is added first.
void backKey(MainMenuScene& s) {
  auto& back = s.canvas->addComponent<BackKey>();
  auto& exit = s.canvas->addComponent<ExitOut>();
  back.Actions = {{s.loadingPanel, nullptr, ""}};
  if (s.settingsMenu)
    back.Actions.insert(back.Actions.end(), {{s.remapPrompt, s.settingsMenu, "cancelRemap"},
                                             {s.controlsPanel, s.settingsMenu, "closeControls"},
                                             {s.settingsPanel, s.settingsMenu, "closeSettings"}});
  back.Actions.insert(back.Actions.end(), {{s.privacyPanel, s.privacyPanel->getComponent<CoveFalse>(), "offThis"},
                                           {s.selectionPanel, s.manager, "backCharator"}});
  back.Otherwise = &exit;
}

}  // namespace

MainMenuScene MainMenuScene::build(engine::World& w, const FighterContent& content, const MainMenuSettings& settings) {
  MainMenuScene s;
  Arena arena = buildArena(w, settings.arenaSeed);
  if (arena.crowd) arena.crowd->setActive(false);  // the hall is empty between fights
  addMusic(w, content.sounds());
  s.cameraMain = &camera(w, "cameraMain", kMainCameraAt, kMainCameraLook, 50.0f);
  s.cameraCrator = &camera(w, "CameraCrator", kFighterCameraAt, kFighterCameraLook, 40.0f);
  s.cameraCrator->setActive(false);
  for (int i = 0; i < static_cast<int>(kFighterCount); ++i) s.charators.push_back(&displayModel(w, content, i));

  UiKit kit(w);
  s.canvas = &kit.canvas("Menu");
  s.canvas->getComponent<engine::Canvas>()->leastSize = MenuFit::kLeastRoom;
  MenuFit& fit = s.canvas->addComponent<MenuFit>();
  fit.NarrowShots.push_back({s.cameraCrator->getComponent<engine::Camera>(), kNarrowFighterCameraAt,
                             kNarrowFighterCameraLook, kNarrowFighterFieldOfView, kNarrowFighterKeepWidth});
  MainMenueManager& m = s.canvas->addComponent<MainMenueManager>();
  s.manager = &m;
  s.canvas->addComponent<engine::AudioSource>().bus = engine::AudioBus::Ui;  // the clicks
  s.loader = &s.canvas->addComponent<MainMenu>();
  s.loader->Opener = settings.urls;
  s.mainPanel = &kit.group(*s.canvas, "MainPanel");
  std::vector<PanelFocus::Panel> settingsFocus;
  if (settings.settings && settings.defaultBindings) {
    // Built before the main panel's buttons so that SETTINGS can name its component; its focus
    // panels go after the others (they show over them).
    UiKit settingsKit(w);
    const SettingsScreen screen = SettingsScreen::build(settingsKit, *s.canvas, *s.mainPanel, *settings.settings,
                                                        *settings.defaultBindings, settings.click);
    s.settingsMenu = screen.menu;
    s.settingsPanel = screen.settingsPanel;
    s.controlsPanel = screen.controlsPanel;
    s.remapPrompt = screen.prompt;
    settingsFocus = settingsKit.focusOrder();
  }
  buildMainPanel(kit, s, m, fit);
  buildSelectionPanel(kit, s, m, fit);
  buildPrivacyPanel(kit, s, m, fit);
  for (const PanelFocus::Panel& p : settingsFocus) kit.focusPanel(*p.panel, *p.first);
  buildLoadingPanel(kit, s, fit);
  s.loader->loadingSign = s.loadingPanel;
  s.loader->Menu = s.mainPanel;

  m.MainPanel = s.mainPanel;
  m.CharatorSelectionPanel = s.selectionPanel;
  m.loadingPanel = s.loadingPanel;
  m.privacypanl = s.privacyPanel;
  m.Charators = s.charators;
  m.btnClick = settings.click;
  m.cameraMain = s.cameraMain;
  m.CameraCrator = s.cameraCrator;
  for (int rig = 0; rig <= static_cast<int>(kFighterCount); ++rig)
    m.OpponentNames.emplace_back(fighterLook(GamePlayScene::opponentLook(rig)).name);
  m.Loader = s.loader;
  m.PlaySceneIndex = GamePlayScene::kBuildIndex;
  m.PolicyAddress = settings.policyAddress;

  backKey(s);
  s.refocus = &s.canvas->addComponent<ControllerRefocus>();
  s.refocus->Menu = s.canvas;
  for (const PanelFocus::Panel& p : kit.focusOrder()) s.refocus->Panels.push_back({p.panel, p.first});
  return s;
}

void MainMenuScene::add(engine::World& world, const FighterContent& content, const MainMenuSettings& settings) {
  world.scenes().add(kBuildIndex, kName,
                     [&content, settings](engine::World& w) { MainMenuScene::build(w, content, settings); });
}

}  // namespace game
