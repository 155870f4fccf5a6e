// The settings screen: the sound (three buses, each with a mute button and a volume slider),
// the window (full screen, size, vsync, graphics quality), play (control scheme, block as hold
// or toggle, the knock-out's slow motion) and comfort (camera shake, hit flashes, larger HUD
// text), a way to the controls screen and back. The controls screen: each remappable action
// with its keys and pad buttons, each a button that waits for a new one, the last remap's
// message (or why it was refused), reset and back; while a remap waits, a prompt covers it.
// Links: the SettingsMenu on the canvas holds every caption, slider and panel.
#include "game/scenes/SettingsScreen.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/settings/ControlSlot.h"
#include "game/settings/SettingsMenu.h"
#include "game/scenes/MenuFit.h"
#include "game/scenes/UiKit.h"

namespace game {

namespace {

// In the 1280x720 reference room this leaves 40 pixels at each side and 20 above and below.
constexpr glm::vec2 kSettingsBox{1200.0f, 680.0f};
constexpr glm::vec2 kControlsBox{980.0f, 680.0f};
constexpr glm::vec4 kBoxColour{0.04f, 0.04f, 0.07f, 0.92f};
constexpr glm::vec4 kPromptColour{0.06f, 0.06f, 0.1f, 1.0f};
// Two such columns fill the settings box evenly: 40 to 560 and 640 to 1160, with 40 left over at
// the right edge of 1200.
constexpr glm::vec2 kRow{520.0f, 44.0f};
constexpr glm::vec2 kMuteButton{270.0f, 44.0f};
constexpr glm::vec2 kRemapButton{300.0f, 42.0f};
constexpr float kRowStep = 54.0f;
constexpr float kRowText = 20.0f;
constexpr float kLeft = 40.0f;
constexpr float kRight = 640.0f;
// Where the two sections of each column start, and their rows below their headings.
constexpr float kUpperSection = 86.0f;
// The sound rows start at 86 + 28 = 114 and the third ends at 114 + 2 * 54 + 44 = 266, so a fourth
// row there would run into this section.
constexpr float kLowerSection = 290.0f;
constexpr float kHeadingToRow = 28.0f;
// The controls screen's columns and rows.
constexpr float kKeysColumn = 300.0f;
// The key buttons end at 300 + 300 = 600, and the pad buttons run from 640 to 940 in the box of
// 980.
constexpr float kPadColumn = 640.0f;
constexpr float kRemapStep = 48.0f;
constexpr glm::vec4 kVolumeFill{0.35f, 0.7f, 0.95f, 1.0f};

// A button of any size whose caption fills it.
engine::Button& sizedButton(UiKit& kit, engine::GameObject& parent, const std::string& name, glm::vec2 at,
                            glm::vec2 size, const std::string& caption, engine::Component& target, const char* message,
                            const engine::MessageArg& arg = {}) {
  engine::Button& b = kit.button(parent, name, {0.0f, 0.0f}, at, caption, target, message, arg);
  b.size = size;
  // The caption is the button's first child with a size of its own, so it has to be resized along
  // with the button to stay centred in it.
  engine::GameObject& label = b.gameObject().transform().child(0)->gameObject();
  label.getComponent<engine::Text>()->fontSize = kRowText;
  label.getComponent<engine::UIElement>()->size = size;
  return b;
}

// Relies on UiKit::button making the caption as child 0. The setting and remap buttons are built
// with an empty caption, and this Text is what SettingsMenu is given to fill in.
engine::Text& captionOf(engine::Button& b) {
  return *b.gameObject().transform().child(0)->gameObject().getComponent<engine::Text>();
}

// Has to be the first child of its panel, because narrowSettings and narrowControls fetch it with
// child(0).
engine::Image& box(UiKit& kit, engine::GameObject& panel, glm::vec2 size) {
  auto& b = kit.element<engine::Image>(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, size);
  b.imageName = "rounded";
  b.color = kBoxColour;
  return b;
}

// The object's name is made from the text ("HeadingSOUND"), and narrowSettings and narrowControls
// look it up by that name. Rewording a heading therefore means changing its entry there too, or it
// keeps its wide place in a narrow room.
void heading(UiKit& kit, engine::GameObject& parent, const char* text, glm::vec2 at) {
  kit.label(parent, std::string("Heading") + text, {0.0f, 0.0f}, at, {240.0f, 24.0f}, 18.0f, text,
            engine::TextAlign::Left)
      .color = UiKit::kGold;
}

// A column of setting buttons from y, one per row.
float rows(UiKit& kit, engine::GameObject& b, SettingsMenu& m, float x, float y,
           std::initializer_list<std::pair<int, const char*>> list) {
  for (auto [row, name] : list) {
    // The same row number indexes Captions and is sent with "toggle", which ties each button's
    // press to the caption that shows its setting.
    m.Captions[row] = &captionOf(sizedButton(kit, b, name, {x, y}, kRow, "", m, "toggle", engine::MessageArg::ofInt(row)));
    y += kRowStep;
  }
  // One step past the last row, where the next control can go: three rows from 318 return 480.
  return y;
}

// Builds one row per bus: mute button, volume slider and the volume's text. Must run before
// buildSettings registers its focus panel, which dereferences the firstSetting set here.
void sound(UiKit& kit, engine::GameObject& b, SettingsMenu& m, SettingsScreen& s) {
  heading(kit, b, "SOUND", {kLeft, kUpperSection});
  const char* names[3] = {"Music", "Effects", "Ui"};
  for (int k = 0; k < 3; ++k) {
    const float y = kUpperSection + kHeadingToRow + kRowStep * static_cast<float>(k);
    // Adding k to kMuteMusic needs the three mute values to be consecutive and in the order of
    // names; Volumes and VolumeTexts use the same order.
    engine::Button& mute = sizedButton(kit, b, std::string("Mute") + names[k], {kLeft, y}, kMuteButton, "", m, "toggle",
                                       engine::MessageArg::ofInt(SettingsMenu::kMuteMusic + k));
    m.Captions[SettingsMenu::kMuteMusic + k] = &captionOf(mute);
    if (k == 0) s.firstSetting = &mute.gameObject();
    // The row runs 40 to 310 for the button, 330 to 500 for the slider and 510 to 570 for the
    // text. The offset of 13 centres a bar of 18 in the row's 44.
    engine::Slider& v = kit.bar(b, std::string("Volume") + names[k], {0.0f, 0.0f}, {kLeft + 290.0f, y + 13.0f},
                                {170.0f, 18.0f}, kVolumeFill);
    // The main menu's ratings use the same kind of bar purely as a display; these settings turn it
    // into a control that takes the pointer and the focus.
    v.interactable = true;
    v.raycastTarget = true;
    v.showHandle = true;
    UiKit::focusRing(v);
    v.setRange(0.0f, 100.0f);
    m.Volumes[k] = &v;
    m.VolumeTexts[k] = &kit.label(b, std::string("VolumeText") + names[k], {0.0f, 0.0f}, {kLeft + 470.0f, y},
                                  {60.0f, 44.0f}, kRowText, "", engine::TextAlign::Right);
  }
}

void buildSettings(UiKit& kit, engine::GameObject& canvas, SettingsMenu& m, SettingsScreen& s) {
  s.settingsPanel = &kit.panel(canvas, "SettingsPanel", UiKit::kShade).gameObject();
  engine::GameObject& b = box(kit, *s.settingsPanel, kSettingsBox).gameObject();
  kit.label(b, "Title", {0.0f, 0.0f}, {kLeft, 22.0f}, {600.0f, 52.0f}, 44.0f, "SETTINGS", engine::TextAlign::Left).color =
      UiKit::kGold;
  sound(kit, b, m, s);
  heading(kit, b, "WINDOW", {kLeft, kLowerSection});
  rows(kit, b, m, kLeft, kLowerSection + kHeadingToRow,
       {{SettingsMenu::kFullscreen, "Fullscreen"}, {SettingsMenu::kWindowSize, "WindowSize"},
        {SettingsMenu::kVsync, "Vsync"}, {SettingsMenu::kQuality, "Quality"}});
  heading(kit, b, "PLAY", {kRight, kUpperSection});
  rows(kit, b, m, kRight, kUpperSection + kHeadingToRow,
       {{SettingsMenu::kControls, "ControlScheme"}, {SettingsMenu::kBlock, "BlockMode"},
        {SettingsMenu::kSlowMotion, "SlowMotion"}});
  heading(kit, b, "COMFORT", {kRight, kLowerSection});
  const float y = rows(kit, b, m, kRight, kLowerSection + kHeadingToRow,
                       {{SettingsMenu::kShake, "CameraShake"}, {SettingsMenu::kFlashes, "HitFlashes"},
                        {SettingsMenu::kLargeText, "LargeText"}});
  // Placed from the returned y, so it moves down by itself if a comfort row is added: here 480 +
  // 18 = 498.
  sizedButton(kit, b, "Controls", {kRight, y + 18.0f}, kRow, "CONTROLS AND REMAPPING", m, "openControls");
  sizedButton(kit, b, "Back", {kLeft, kSettingsBox.y - 70.0f}, {220.0f, 48.0f}, "BACK", m, "closeSettings");
  // Registers the panel with its first control for PanelFocus, where later entries win over
  // earlier ones.
  kit.focusPanel(*s.settingsPanel, *s.firstSetting);
  s.settingsPanel->setActive(false);
}

void buildPrompt(UiKit& kit, engine::GameObject& canvas, SettingsMenu& m, SettingsScreen& s) {
  engine::Image& shade = kit.panel(canvas, "RemapPrompt", UiKit::kShade);
  shade.modal = true;  // nothing under it takes a tap or the focus while a press is awaited
  s.prompt = &shade.gameObject();
  auto& band = kit.element<engine::Image>(*s.prompt, "Band", {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 200.0f});
  band.imageName = "rounded";
  band.color = kPromptColour;  // opaque: the table under it would show through the words
  m.PromptText = &kit.label(band.gameObject(), "PromptText", {0.5f, 0.0f}, {0.0f, 36.0f}, {860.0f, 40.0f}, 28.0f, "");
  // Centred in the band: (900 - 220) / 2 = 340.
  s.promptCancel =
      &sizedButton(kit, band.gameObject(), "Cancel", {340.0f, 120.0f}, {220.0f, 48.0f}, "CANCEL", m, "cancelRemap")
           .gameObject();
  m.Prompt = s.prompt;
  kit.focusPanel(*s.prompt, *s.promptCancel);
  s.prompt->setActive(false);
}

// Builds one table row per ControlSlot, in the order of ControlSlot::all(). That order also
// numbers the remap messages and RemapCaptions, so the three have to stay in step.
void buildControls(UiKit& kit, engine::GameObject& canvas, SettingsMenu& m, SettingsScreen& s) {
  s.controlsPanel = &kit.panel(canvas, "ControlsPanel", UiKit::kShade).gameObject();
  engine::GameObject& b = box(kit, *s.controlsPanel, kControlsBox).gameObject();
  kit.label(b, "Title", {0.0f, 0.0f}, {kLeft, 22.0f}, {600.0f, 52.0f}, 44.0f, "CONTROLS", engine::TextAlign::Left).color =
      UiKit::kGold;
  heading(kit, b, "ACTION", {kLeft, kUpperSection});
  heading(kit, b, "KEYBOARD", {kKeysColumn, kUpperSection});
  heading(kit, b, "PAD", {kPadColumn, kUpperSection});
  float y = kUpperSection + kHeadingToRow;
  int i = 0;
  for (const ControlSlot& slot : ControlSlot::all()) {
    const std::string id(slot.id);
    kit.label(b, "Action" + id, {0.0f, 0.0f}, {kLeft, y}, {240.0f, 42.0f}, kRowText, std::string(slot.caption),
              engine::TextAlign::Left);
    // The argument packs the slot and the device into one number: 2 * i for the keys and 2 * i + 1
    // for the pad, so slot 3 sends 6 and 7.
    engine::Button& keys =
        sizedButton(kit, b, "Keys" + id, {kKeysColumn, y}, kRemapButton, "", m, "remap", engine::MessageArg::ofInt(2 * i));
    engine::Button& pad =
        sizedButton(kit, b, "Pad" + id, {kPadColumn, y}, kRemapButton, "", m, "remap", engine::MessageArg::ofInt(2 * i + 1));
    // One entry per slot, keys first and pad second, matching the even and odd arguments above.
    m.RemapCaptions.push_back({&captionOf(keys), &captionOf(pad)});
    if (!s.firstControl) s.firstControl = &keys.gameObject();
    y += kRemapStep;
    ++i;
  }
  // Follows the last row, while BACK and RESET stand fixed at 680 - 70 = 610. Nine slots put the
  // message at 550 to 580; a tenth would move it to 598 to 628, over the buttons.
  m.Message = &kit.label(b, "Message", {0.0f, 0.0f}, {kLeft, y + 4.0f}, {900.0f, 30.0f}, kRowText, "",
                         engine::TextAlign::Left);
  m.Message->color = UiKit::kGold;
  sizedButton(kit, b, "Back", {kLeft, kControlsBox.y - 70.0f}, {220.0f, 48.0f}, "BACK", m, "closeControls");
  sizedButton(kit, b, "Reset", {kKeysColumn, kControlsBox.y - 70.0f}, {300.0f, 48.0f}, "RESET TO DEFAULTS", m,
              "resetControls");
  // firstControl is set inside the loop, so ControlSlot::all() must hold at least one slot.
  kit.focusPanel(*s.controlsPanel, *s.firstControl);
  s.controlsPanel->setActive(false);
}

// A portrait window's arrangement: each screen in one column.
struct NarrowPlace {
  // Borrowed, not copied. A temporary string's c_str() will do when the place is passed straight
  // to place(), but entries kept in a list need names that last, such as literals.
  const char* name;
  glm::vec2 at, size;
  float fontSize = 0.0f;  // a button's caption; 0 keeps it
};

// Looks the element up by the name it was built with and records its narrow place from the box's
// top left corner. An unknown name is skipped silently, so a renamed control simply keeps its wide
// place.
void place(MenuFit& fit, engine::GameObject& box, const NarrowPlace& p) {
  engine::Transform* t = box.transform().find(p.name);
  if (!t) return;
  auto* e = t->gameObject().getComponent<engine::UIElement>();
  fit.narrow(*e, {0.0f, 0.0f}, p.at, p.size);
  // A button's caption is a separate element and needs the new size too. The font size goes to the
  // caption alone; for a plain label p.fontSize is not used, so labels that need one call
  // fit.narrow themselves.
  if (dynamic_cast<engine::Button*>(e))
    fit.narrow(*t->child(0)->gameObject().getComponent<engine::UIElement>(), {0.5f, 0.5f}, {0.0f, 0.0f}, p.size,
               p.fontSize);
}

// Stacks the two columns into one. A 400x720 window laid out 560 wide is 1008 high, so this box of
// 968 leaves 20 above and below.
void narrowSettings(MenuFit& fit, engine::GameObject& panel) {
  engine::GameObject& b = panel.transform().child(0)->gameObject();
  fit.narrow(*b.getComponent<engine::UIElement>(), {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 968.0f});
  // The sections follow each other with 12 between them: the sound rows end at 206 + 44 = 250 and
  // WINDOW starts at 262, its rows end at 476 and PLAY starts at 488. An extra row means moving
  // everything below it and growing the box.
  std::vector<NarrowPlace> list = {{"Title", {20.0f, 22.0f}, {480.0f, 52.0f}},
                                   {"HeadingSOUND", {20.0f, 84.0f}, {240.0f, 24.0f}},
                                   {"HeadingWINDOW", {20.0f, 262.0f}, {240.0f, 24.0f}},
                                   {"HeadingPLAY", {20.0f, 488.0f}, {240.0f, 24.0f}},
                                   {"HeadingCOMFORT", {20.0f, 666.0f}, {240.0f, 24.0f}},
                                   {"Controls", {20.0f, 844.0f}, {480.0f, 44.0f}},
                                   {"Back", {20.0f, 900.0f}, {220.0f, 48.0f}}};
  const char* sounds[3] = {"Music", "Effects", "Ui"};
  for (int k = 0; k < 3; ++k) {
    const float y = 110.0f + 48.0f * static_cast<float>(k);
    place(fit, b, {(std::string("Mute") + sounds[k]).c_str(), {20.0f, y}, {240.0f, 44.0f}});
    // Across the box of 520 the parts take 20 to 260, 270 to 420 and 430 to 500.
    place(fit, b, {(std::string("Volume") + sounds[k]).c_str(), {270.0f, y + 13.0f}, {150.0f, 18.0f}});
    place(fit, b, {(std::string("VolumeText") + sounds[k]).c_str(), {430.0f, y}, {70.0f, 44.0f}});
  }
  // Each section's first row is 26 below its heading, as 262 gives 288, and the rows step by 48.
  const std::pair<float, std::vector<const char*>> sections[] = {
      {288.0f, {"Fullscreen", "WindowSize", "Vsync", "Quality"}},
      {514.0f, {"ControlScheme", "BlockMode", "SlowMotion"}},
      {692.0f, {"CameraShake", "HitFlashes", "LargeText"}}};
  for (const auto& [top, rows] : sections)
    for (std::size_t j = 0; j < rows.size(); ++j)
      list.push_back({rows[j], {20.0f, top + 48.0f * static_cast<float>(j)}, {480.0f, 44.0f}});
  for (const NarrowPlace& p : list) place(fit, b, p);
}

void narrowControls(MenuFit& fit, engine::GameObject& panel) {
  engine::GameObject& b = panel.transform().child(0)->gameObject();
  fit.narrow(*b.getComponent<engine::UIElement>(), {0.5f, 0.5f}, {0.0f, 0.0f}, {550.0f, 640.0f});
  // The actions a little smaller so the pad's longest pairs get the room.
  constexpr float kNarrowActionText = 16.0f, kNarrowRemapText = 14.0f;
  // Actions take 20 to 130, keys 136 to 294 and pads 302 to 530, which leaves 20 at the right of
  // the 550 box.
  constexpr float kKeys = 136.0f, kPad = 302.0f;
  constexpr glm::vec2 kKeysButton{158.0f, 36.0f}, kPadButton{228.0f, 36.0f};
  std::vector<NarrowPlace> list = {{"Title", {20.0f, 22.0f}, {480.0f, 52.0f}},
                                   {"HeadingACTION", {20.0f, 86.0f}, {110.0f, 24.0f}},
                                   {"HeadingKEYBOARD", {kKeys, 86.0f}, {158.0f, 24.0f}},
                                   {"HeadingPAD", {kPad, 86.0f}, {228.0f, 24.0f}}};
  float y = 114.0f;
  for (const ControlSlot& slot : ControlSlot::all()) {
    const std::string id(slot.id);
    // Used without a null check: buildControls has made an "Action" label for each of these same
    // slots, so both must build the name alike.
    auto* action = b.transform().find("Action" + id)->gameObject().getComponent<engine::UIElement>();
    // Recorded directly because place() would drop the font size of a plain label.
    fit.narrow(*action, {0.0f, 0.0f}, {20.0f, y}, {110.0f, 36.0f}, kNarrowActionText);
    place(fit, b, {("Keys" + id).c_str(), {kKeys, y}, kKeysButton, kNarrowRemapText});
    place(fit, b, {("Pad" + id).c_str(), {kPad, y}, kPadButton, kNarrowRemapText});
    y += 44.0f;
  }
  // These three follow the rows, unlike in the wide layout. With nine slots y is 114 + 9 * 44 =
  // 510 and the buttons end at 604, inside the 640 box; a tenth slot would take them to 648.
  list.push_back({"Message", {20.0f, y + 4.0f}, {510.0f, 30.0f}});
  list.push_back({"Back", {20.0f, y + 46.0f}, {220.0f, 48.0f}});
  list.push_back({"Reset", {250.0f, y + 46.0f}, {280.0f, 48.0f}});
  for (const NarrowPlace& p : list) place(fit, b, p);
}

void narrowPrompt(MenuFit& fit, engine::GameObject& prompt) {
  engine::GameObject& band = prompt.transform().child(0)->gameObject();
  fit.narrow(*band.getComponent<engine::UIElement>(), {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 200.0f});
  // A plain label again, so its smaller font goes through fit.narrow; the wide size of 28 is
  // lowered to 20 for the narrower band.
  fit.narrow(*band.transform().find("PromptText")->gameObject().getComponent<engine::UIElement>(), {0.5f, 0.0f},
             {0.0f, 36.0f}, {480.0f, 40.0f}, 20.0f);
  // Centred again: (520 - 220) / 2 = 150.
  place(fit, band, {"Cancel", {150.0f, 120.0f}, {220.0f, 48.0f}});
}

}  // namespace

SettingsScreen SettingsScreen::build(UiKit& kit, engine::GameObject& canvas, engine::GameObject& returnPanel,
                                     SettingsStore& store, const engine::InputBindings& defaults,
                                     const engine::SoundClip* click) {
  SettingsScreen s;
  SettingsMenu& m = canvas.addComponent<SettingsMenu>();
  s.menu = &m;
  // The menu keeps the addresses of store, defaults and click, so they have to outlive it.
  m.Store = &store;
  m.Defaults = &defaults;
  m.Click = click;
  m.ReturnPanel = &returnPanel;
  // The order decides what lies on top: the prompt comes last, so it covers the controls screen
  // and its focus entry wins while it is shown.
  buildSettings(kit, canvas, m, s);
  buildControls(kit, canvas, m, s);
  buildPrompt(kit, canvas, m, s);
  m.SettingsPanel = s.settingsPanel;
  m.ControlsPanel = s.controlsPanel;
  // MenuFit must already be on the canvas, or the screens get no narrow arrangement. The places
  // are found by name, so this comes after the screens are built, and it has to happen before
  // MenuFit::onStart copies the built places.
  if (MenuFit* fit = canvas.getComponent<MenuFit>()) {
    narrowSettings(*fit, *s.settingsPanel);
    narrowControls(*fit, *s.controlsPanel);
    narrowPrompt(*fit, *s.prompt);
  }
  return s;
}

}  // namespace game
