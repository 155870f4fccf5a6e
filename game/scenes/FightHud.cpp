/*
 * Builds the fight scene's canvas and hands pointers to its widgets to the director (fk), the
 * setup (ui) and HudFit. The in-fight layer is made before the panel layer, which lies over it.
 * Helpers fill hud as they go, and build copies the remaining links from hud at the end, so those
 * assignments have to follow the helpers. Buttons reach their handlers by message name, so
 * renaming a handler means changing the string here too.
 */
#include "game/scenes/FightHud.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/fightscene/GameuiManager.h"
#include "game/fightscene/PauseShortcuts.h"
#include "game/fightscene/WatchAgain.h"
#include "game/match/FKManage.h"
#include "game/scenes/HudFit.h"
#include "game/scenes/UiKit.h"
#include "game/touch/LeftAndroidController.h"

namespace game {

namespace {

constexpr glm::vec4 kHealthFill{0.86f, 0.13f, 0.1f, 1.0f};
constexpr glm::vec4 kStaminaFill{0.96f, 0.74f, 0.12f, 1.0f};
// Entry k captions the slider stored at index k of Specifacations and SpecifacationEnemy, so the
// order has to stay that of kRosterRatings.
const char* const kRatingNames[4] = {"PWR", "SPD", "DEF", "STA"};
// Entry k captions the values in resultPlayer[k] and ResultEnemy[k]; the three share one order.
const char* const kResultRows[4] = {"BLOWS THROWN", "BLOWS LANDED", "BLOWS BLOCKED", "ACCURACY %"};
// Tall enough for the card's last rating row, which starts at 134 + 18 * 3 = 188 and ends at 204.
constexpr float kCornerHeight = 210.0f;
// Used for the label and again for its entry in fit.Names, so HudFit starts from the width the
// label really has.
constexpr float kBigNameWidth = 480.0f;
// The least room, in reference pixels, each layer keeps on a small screen: the in-fight
// screen's corners and middle side by side over the touch buttons; the panels' widest row.
constexpr glm::vec2 kFightLeast{640.0f, 540.0f};
constexpr glm::vec2 kPanelsLeast{700.0f, 720.0f};

// One side's bars, names, banner and ratings; side 0 is the player's (left), 1 the opponent's.
// Each side is two corner groups that HudFit narrows on a small screen: the bars and the big
// name (shown with the round) and the fighter's card (also seen during the intro shots).
void fighterPanel(UiKit& kit, FightHud& hud, FKManage& fk, GameuiManager& ui, HudFit& fit, int side) {
  // The right side mirrors the left: the anchor moves to x = 1, the margin changes sign and text
  // aligns right.
  const bool right = side == 1;
  const glm::vec2 corner{right ? 1.0f : 0.0f, 0.0f};
  const float x = right ? -HudFit::kCornerMargin : HudFit::kCornerMargin;
  const auto align = right ? engine::TextAlign::Right : engine::TextAlign::Left;
  // Makes a top corner group that lets touches through to what lies beneath, and enters it in
  // fit.Corners with its side. Without that entry HudFit would not narrow it.
  auto cornerGroup = [&](engine::GameObject& parent, const char* name) {
    auto& g = kit.element<engine::UIElement>(parent, name, corner, {x, 0.0f}, {HudFit::kCornerWidth, kCornerHeight});
    g.raycastTarget = false;
    fit.Corners.push_back({&g, right});
    return &g.gameObject();
  };
  // Across the corner's width (less `less` reference pixels), from its side.
  auto across = [&](engine::UIElement& e, float less) {
    // Anchors are fractions of the group's width, so the element shrinks along with a narrowed
    // group, where a fixed width would stick out. The part left free is on the inner side: at the
    // right end for the player, at the left end for the opponent.
    e.anchorMin = {right ? less / HudFit::kCornerWidth : 0.0f, 0.0f};
    e.anchorMax = {right ? 1.0f : 1.0f - less / HudFit::kCornerWidth, 0.0f};
    // The width now comes from the anchors alone; the size given at creation would otherwise be
    // added to it.
    e.size.x = 0.0f;
  };
  engine::GameObject& bars = *cornerGroup(*hud.gameScreen, right ? "EnemyCorner" : "PlayerCorner");
  engine::Text& spaced = kit.label(bars, right ? "Player2NameUI" : "Player1NameUI", corner, {0.0f, 20.0f},
                                   {kBigNameWidth, 30.0f}, 22.0f, "", align);
  fit.Names.push_back({&spaced, kBigNameWidth});
  engine::Slider& health = kit.bar(bars, right ? "EnemyHBar" : "HealthBar", corner, {0.0f, 54.0f},
                                   {HudFit::kCornerWidth, 26.0f}, kHealthFill, right);
  across(health, 0.0f);
  engine::Slider& stamina = kit.bar(bars, right ? "EnemySBar" : "StaminaBar", corner, {0.0f, 84.0f}, {360.0f, 12.0f},
                                    kStaminaFill, right);
  // Leaves 360 / kCornerWidth of the group covered: 360 pixels at full width, and proportionally
  // less once the group is narrowed.
  across(stamina, HudFit::kCornerWidth - 360.0f);
  (right ? fk.Player2NameUI : fk.Player1NameUI) = &spaced;
  (right ? fk.EnemyHBar : fk.HealthBar) = &health;
  (right ? fk.EnemySBar : fk.StaminaBar) = &stamina;

  // Hangs from fightLayer beside gameScreen, not inside it, so hiding gameScreen leaves the card
  // visible.
  engine::GameObject& card = *cornerGroup(*hud.fightLayer, right ? "EnemyCard" : "PlayerCard");
  engine::Text& banner = kit.label(card, right ? "Player2NameBanner" : "Player1NameBanner", corner, {0.0f, 106.0f},
                                   {380.0f, 24.0f}, 18.0f, "", align);
  (right ? fk.Player2NameBanner : fk.Player1NameBanner) = &banner;
  // Sign of a step from the corner towards the middle. For the player the bar runs from 46 to 196
  // and the value starts at 202; for the opponent the same distances count leftwards.
  const float out = right ? -1.0f : 1.0f;
  for (int k = 0; k < 4; ++k) {
    const float y = 134.0f + 18.0f * static_cast<float>(k);
    kit.label(card, "RatingName", corner, {0.0f, y}, {40.0f, 16.0f}, 13.0f, kRatingNames[k], align);
    // The 3 pixel drop centres the 10 pixel bar on its 16 pixel caption (3 + 10 + 3).
    engine::Slider& s =
        kit.bar(card, "Rating", corner, {46.0f * out, y + 3.0f}, {150.0f, 10.0f}, {0.35f, 0.7f, 0.95f, 1.0f}, right);
    // Roster ratings use this scale, reaching 100 for the last fighter, so they need no
    // conversion.
    s.setRange(0.0f, 100.0f);
    engine::Text& n = kit.label(card, "RatingValue", corner, {202.0f * out, y}, {40.0f, 16.0f}, 13.0f, "", align);
    (right ? ui.SpecifacationEnemy : ui.Specifacations)[static_cast<std::size_t>(k)] = &s;
    (right ? ui.SpecficTextEnemy : ui.SpecficText)[static_cast<std::size_t>(k)] = &n;
  }
}

// Builds what lies over the fight, in stacking order: the result rows come after the outcome
// panels so that they show above their shade, and the loading screen comes last to cover the rest.
// The screens and the call start inactive, and are reached later through the links in fk and ui.
void endScreens(UiKit& kit, FightHud& hud, engine::GameObject& canvas, FKManage& fk, GameuiManager& ui,
                bool offerWatchAgain) {
  hud.endScreen = &kit.group(canvas, "EndScreen");
  kit.label(*hud.endScreen, "KnockOut", {0.5f, 0.0f}, {0.0f, 24.0f}, {600.0f, 110.0f}, 104.0f, "K.O.").color = {
      1.0f, 0.85f, 0.2f, 1.0f};
  auto& band = kit.element<engine::Image>(*hud.endScreen, "NamesBand", {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 48.0f});
  band.color = UiKit::kShade;
  band.raycastTarget = false;
  // The names meet the "vs" without overlap: this label spans -360 to -20 from the centre, "vs"
  // -20 to 20, and the other name 20 to 360. Aligning them inwards keeps short names next to it.
  fk.Player1NameUI2 = &kit.label(band.gameObject(), "Player1NameUI2", {0.5f, 0.5f}, {-190.0f, 0.0f}, {340.0f, 30.0f},
                             24.0f, "", engine::TextAlign::Right);
  kit.label(band.gameObject(), "Versus", {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 30.0f}, 20.0f, "vs");
  fk.Player2NameUI2 = &kit.label(band.gameObject(), "Player2NameUI2", {0.5f, 0.5f}, {190.0f, 0.0f}, {340.0f, 30.0f},
                             24.0f, "", engine::TextAlign::Left);
  hud.endScreen->setActive(false);

  // Over the fighters' heads rather than their faces, where the blows are.
  engine::Text& call = kit.label(canvas, "FightCall", {0.5f, 0.5f}, {0.0f, -100.0f}, {700.0f, 130.0f}, 120.0f, "FIGHT");
  call.color = {1.0f, 0.85f, 0.2f, 1.0f};
  hud.fightCall = &call.gameObject();
  hud.fightCall->setActive(false);
  fk.FightCall = hud.fightCall;

  // Win and loss: a title over the whole screen and the way on; the result rows between.
  WatchAgain* watchAgain = offerWatchAgain ? &canvas.addComponent<WatchAgain>() : nullptr;
  // Builds one outcome panel, hidden, and returns it. Only the caption of the first button differs
  // in its wording: "NEXT FIGHT" and "RETRY" both send ClickRestart.
  auto outcome = [&](const std::string& which, const char* title, glm::vec4 colour, const char* again) {
    engine::GameObject& p = kit.panel(canvas, which + "Panel", {0.02f, 0.02f, 0.04f, 0.82f}).gameObject();
    // Has to stay the panel's first child, because winTitle and failTitle are fetched below with
    // child(0).
    kit.label(p, which + "Title", {0.5f, 0.0f}, {0.0f, 140.0f}, {800.0f, 100.0f}, 84.0f, title).color = colour;
    // Watch again, when offered, goes between the two, in the one row below the result rows.
    const float side = watchAgain ? 250.0f : 130.0f;
    engine::Button& first = kit.button(p, "Again", {0.5f, 1.0f}, {-side, -60.0f}, again, ui, "ClickRestart");
    if (watchAgain) kit.button(p, "WatchAgain", {0.5f, 1.0f}, {0.0f, -60.0f}, "WATCH AGAIN", *watchAgain, "Watch");
    kit.button(p, "Home", {0.5f, 1.0f}, {side, -60.0f}, "HOME", ui, "ClickHome");
    p.setActive(false);
    // Registers the panel and the control that takes focus first. Build calls addPanelFocus after
    // these registrations.
    kit.focusPanel(p, first.gameObject());
    return &p;
  };
  hud.winPanel = outcome("Win", "YOU WIN", {1.0f, 0.85f, 0.2f, 1.0f}, "NEXT FIGHT");
  hud.winTitle = hud.winPanel->transform().child(0)->gameObject().getComponent<engine::Text>();
  // Fixed text, tied to no value, so a different reward needs an edit here as well.
  kit.label(*hud.winPanel, "Reward", {0.5f, 0.0f}, {0.0f, 240.0f}, {600.0f, 36.0f}, 28.0f, "+1000 COINS");
  hud.failPanel = outcome("Fail", "YOU LOSE", {0.9f, 0.3f, 0.25f, 1.0f}, "RETRY");
  hud.failTitle = hud.failPanel->transform().child(0)->gameObject().getComponent<engine::Text>();

  // One set of rows serves both outcomes. It is a sibling of the win and loss panels, not a child,
  // so it has to be shown and hidden separately through ui.panelResult.
  auto& rows = kit.element<engine::Image>(canvas, "ResultPanel", {0.5f, 0.5f}, {0.0f, 95.0f}, {640.0f, 250.0f});
  rows.color = {0.08f, 0.08f, 0.11f, 0.9f};
  rows.imageName = "rounded";
  hud.resultPanel = &rows.gameObject();
  hud.playerHeader = &kit.label(*hud.resultPanel, "You", {0.5f, 0.0f}, {60.0f, 18.0f}, {120.0f, 26.0f}, 20.0f, "YOU");
  hud.enemyHeader = &kit.label(*hud.resultPanel, "Them", {0.5f, 0.0f}, {200.0f, 18.0f}, {140.0f, 26.0f}, 20.0f, "OPPONENT");
  for (std::size_t k = 0; k < 4; ++k) {
    // Rows start at 64, 108, 152 and 196; the last ends at 226, inside the 250 pixel panel.
    const float y = 64.0f + 44.0f * static_cast<float>(k);
    kit.label(*hud.resultPanel, "Row", {0.5f, 0.0f}, {-170.0f, y}, {260.0f, 30.0f}, 20.0f, kResultRows[k],
          engine::TextAlign::Left);
    // Columns measured from the panel's centre: captions -300 to -40, the player 0 to 120, the
    // opponent 140 to 260. All fit within the half width of 320.
    ui.resultPlayer[k] = &kit.label(*hud.resultPanel, "ResultPlayer", {0.5f, 0.0f}, {60.0f, y}, {120.0f, 30.0f}, 24.0f, "");
    ui.ResultEnemy[k] = &kit.label(*hud.resultPanel, "ResultEnemy", {0.5f, 0.0f}, {200.0f, y}, {120.0f, 30.0f}, 24.0f, "");
  }
  hud.resultPanel->setActive(false);

  hud.pausePanel = &kit.panel(canvas, "PausePanel", UiKit::kShade).gameObject();
  kit.label(*hud.pausePanel, "Title", {0.5f, 0.5f}, {0.0f, -150.0f}, {600.0f, 90.0f}, 72.0f, "PAUSED");
  engine::Button& resume =
      kit.button(*hud.pausePanel, "Resume", {0.5f, 0.5f}, {0.0f, -30.0f}, "RESUME", ui, "ResumeBtnClick");
  // Resume is registered as the first control, ahead of the two buttons that abandon the current
  // fight.
  kit.focusPanel(*hud.pausePanel, resume.gameObject());
  kit.button(*hud.pausePanel, "Restart", {0.5f, 0.5f}, {0.0f, 40.0f}, "RESTART", ui, "ClickRestart");
  kit.button(*hud.pausePanel, "Home", {0.5f, 0.5f}, {0.0f, 110.0f}, "HOME", ui, "ClickHome");
  hud.pausePanel->setActive(false);

  engine::Image& loading = kit.panel(canvas, "LoadingPanel", {0.02f, 0.02f, 0.03f, 1.0f});
  loading.modal = true;  // the pause or results panel under it takes no keys
  hud.loadingPanel = &loading.gameObject();
  kit.label(*hud.loadingPanel, "Loading", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f}, 44.0f, "LOADING...");
  hud.loadingPanel->setActive(false);
}

// Builds both control schemes under gameScreen, so they disappear with it. Neither is hidden here;
// build passes them to fk as separate links so that they can be switched independently.
void controls(UiKit& kit, FightHud& hud, FKManage& fk) {
  hud.keyboardHelp = &kit.group(*hud.gameScreen, "KeyboardHelp");
  // Plain text with no tie to the key bindings; a changed key has to be changed here too.
  kit.label(*hud.keyboardHelp, "Keys", {0.5f, 1.0f}, {0.0f, -14.0f}, {640.0f, 22.0f}, 15.0f,
        "ARROWS / WASD move   J punch   K kick   L block   SPACE dodge   ESC pause");

  hud.touchControls = &kit.group(*hud.gameScreen, "TouchControls");
  auto& area = kit.world().create("JoystickArea", *hud.touchControls).addComponent<engine::Image>();
  // Y runs downwards, so the area is the left half of the screen below its top quarter. The zero
  // size adds nothing to that span.
  area.anchorMin = {0.0f, 0.25f};
  area.anchorMax = {0.5f, 1.0f};
  area.size = {0.0f, 0.0f};
  // Fully transparent, yet still the target for touches, since raycastTarget is left alone here
  // and switched off on the base and the knob.
  area.color = {1.0f, 1.0f, 1.0f, 0.0f};
  area.gameObject().addComponent<engine::EventTrigger>();
  auto& base = kit.element<engine::Image>(area.gameObject(), "JoystickBase", {0.5f, 0.5f}, {0, 0}, {200.0f, 200.0f});
  base.imageName = "circle";
  // Scales only the alpha, leaving the colour of the touch buttons' face.
  base.color = UiKit::kTouchFace * glm::vec4(1.0f, 1.0f, 1.0f, 0.6f);
  base.raycastTarget = false;
  auto& knob = kit.element<engine::Image>(area.gameObject(), "JoystickKnob", {0.5f, 0.5f}, {0, 0}, {90.0f, 90.0f});
  knob.imageName = "circle";
  knob.color = UiKit::kTouchRim;
  // With this set, a touch that lands on the knob still goes to the area, which carries both the
  // EventTrigger and the stick component.
  knob.raycastTarget = false;
  base.gameObject().setActive(false);
  knob.gameObject().setActive(false);
  auto& stick = area.gameObject().addComponent<LeftAndroidController>();
  stick.JoyStickBackground = &base.gameObject();
  stick.JoyStick = &knob.gameObject();
  stick.MaxStickDistance = 90.0f;
  stick.JoyStickBackgroundScaleFactor = 1.0f;
  stick.JoyStickScaleFactor = 1.0f;

  // Offsets of -60 and -200 on both axes give a two by two grid with a 140 pixel pitch, the limit
  // for a button's size before neighbours overlap. These messages go to fk, whereas the panel
  // buttons send theirs to ui.
  kit.touchButton(*hud.touchControls, "PUNCH", {-60.0f, -60.0f}, fk, "PunchFunc");
  kit.touchButton(*hud.touchControls, "KICK", {-200.0f, -60.0f}, fk, "KickFunc");
  kit.touchButton(*hud.touchControls, "BLOCK", {-60.0f, -200.0f}, fk, "BlockFunc");
  kit.touchButton(*hud.touchControls, "DODGE", {-200.0f, -200.0f}, fk, "DodgeFunc");
}

}  // namespace

FightHud FightHud::build(UiKit& kit, FKManage& fk, GameuiManager& ui, bool watch, float textScale,
                         bool watchAgain) {
  FightHud hud;
  hud.root = &kit.canvas("HUD");
  engine::GameObject& canvas = *hud.root;
  // Two layers HudFit keeps readable on small screens: the in-fight screen under the panels.
  hud.fightLayer = &kit.group(canvas, "FightLayer");
  // Created after fightLayer so that the panels lie over the in-fight screen.
  engine::GameObject& panels = kit.group(canvas, "PanelLayer");
  hud.fit = &hud.root->addComponent<HudFit>();
  HudFit& fit = *hud.fit;
  fit.TextScale = textScale;
  fit.Layers = {{hud.fightLayer->getComponent<engine::UIElement>(), kFightLeast},
                {panels.getComponent<engine::UIElement>(), kPanelsLeast}};
  hud.gameScreen = &kit.group(*hud.fightLayer, "GameScreen");
  // Needs fightLayer and gameScreen already set, as both are dereferenced as parents, and adds its
  // corners and name to fit.
  fighterPanel(kit, hud, fk, ui, fit, 0);
  fighterPanel(kit, hud, fk, ui, fit, 1);
  fk.Timer = &kit.label(*hud.gameScreen, "Timer", {0.5f, 0.0f}, {0.0f, 16.0f}, {180.0f, 56.0f}, 46.0f, "");
  kit.label(*hud.gameScreen, "LevelCaption", {0.5f, 0.0f}, {0.0f, 74.0f}, {120.0f, 18.0f}, 14.0f, "LEVEL");
  // The "1" shows until something writes the level through ui.levennum.
  ui.levennum = &kit.label(*hud.gameScreen, "Level", {0.5f, 0.0f}, {0.0f, 92.0f}, {160.0f, 26.0f}, 22.0f, "1");
  auto& pause = kit.button(*hud.gameScreen, "PauseButton", {0.5f, 0.0f}, {0.0f, 124.0f}, "II", ui, "PauseBtnClick");
  pause.size = {56.0f, 40.0f};
  if (watch) {
    // Nobody plays a watched fight: no keys to explain, no controls to touch.
    hud.keyboardHelp = hud.touchControls = &kit.group(*hud.gameScreen, "NoControls");
  } else {
    controls(kit, hud, fk);
  }
  // Receives the panel layer as its canvas, so the screens it builds, and WatchAgain when offered,
  // sit there and not on the root.
  endScreens(kit, hud, panels, fk, ui, watchAgain);
  // These copy pointers out of hud, so moving them above the helpers would store nulls. In a
  // watched fight the two control links name the same empty group, which keeps both valid for fk.
  fk.EndScreenUI = hud.endScreen;
  fk.GameScreenUI = hud.gameScreen;
  fk.ControlSchemeOBJ = hud.keyboardHelp;
  fk.MobileControlOBJ = hud.touchControls;
  ui.gameWinPanel = hud.winPanel;
  ui.GameFail = hud.failPanel;
  ui.GamePause = hud.pausePanel;
  ui.panelResult = hud.resultPanel;
  ui.loadingPanel = hud.loadingPanel;
  // Sits on the root, which is not deactivated here, unlike the panels.
  hud.root->addComponent<PauseShortcuts>().Manager = &ui;
  kit.addPanelFocus(*hud.root);
  return hud;
}

}  // namespace game
