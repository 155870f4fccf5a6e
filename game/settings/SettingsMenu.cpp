/*
 * Turns button messages and slider positions into changes of the stored settings, and shows the
 * stored settings back. A change takes one path: a method copies the store's settings, edits the
 * copy and hands it to change, which stores it, applies it to the world and redraws captions and
 * sliders. onFrame serves a waiting remap, polls the volume sliders and then saves unless a slider
 * is held. A non-null slot_ means a remap is waiting; the UI's navigation is off for that time, so
 * both ways out, endCapture and onDestroy, turn it on again.
 */
#include "game/settings/SettingsMenu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/MissingLink.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/settings/ApplySettings.h"
#include "game/settings/SettingsStore.h"

namespace game {

namespace {
const char* onOff(bool on) { return on ? "ON" : "OFF"; }

// A null object is ignored, so an optional one such as Prompt can be left out.
void show(engine::GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}

// toupper is undefined for negative values, which a plain char can hold, hence the cast to
// unsigned char.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// 0 is music, 1 is effects and anything else is ui: the order of Volumes, VolumeTexts and the
// three mute rows.
GameSettings::Bus& busOf(GameSettings& s, int k) { return k == 0 ? s.music : k == 1 ? s.effects : s.ui; }
const GameSettings::Bus& busOf(const GameSettings& s, int k) { return k == 0 ? s.music : k == 1 ? s.effects : s.ui; }
}  // namespace

// audio_ may stay null, which click checks. The refresh fills the captions before any setting has
// changed.
void SettingsMenu::onStart() {
  engine::requireLink(*this, Store, "Store (the settings file)", "the main menu's builder passes the game's store");
  engine::requireLink(*this, Defaults, "Defaults (the bindings file's table)", "the main menu's builder passes it");
  audio_ = gameObject().getComponent<engine::AudioSource>();
  refresh();
}

// The sliders are read before the save, so the final position of one let go this frame is stored
// in time for it. While one is held its changes are applied but not written, which spares a file
// write for each step of a drag.
void SettingsMenu::onFrame() {
  if (slot_) takeControl();
  readVolumes();
  bool held = false;
  for (const engine::Slider* s : Volumes) held = held || (s && s->isPressed());
  if (!held) Store->saveIfDirty();
}

void SettingsMenu::onDestroy() {
  // The event system outlives the scene: a remap cut short must not leave the next scene's
  // menus deaf to the keys.
  if (slot_)
    if (auto* events = world().system<engine::EventSystem>()) events->sendNavigationEvents = true;
}

// The order matters: the world and the widgets are both fed from the store, so it must hold the
// new settings first. refresh moves the sliders without notifying.
void SettingsMenu::change(const GameSettings& next) {
  Store->set(next);
  applySettings(world(), Store->settings(), *Defaults);
  refresh();
}

std::string SettingsMenu::caption(int row) const {
  const GameSettings& s = Store->settings();
  switch (row) {
    case kMuteMusic: return std::string("MUSIC: ") + (s.music.muted ? "MUTED" : "ON");
    case kMuteEffects: return std::string("EFFECTS: ") + (s.effects.muted ? "MUTED" : "ON");
    case kMuteUi: return std::string("MENU SOUNDS: ") + (s.ui.muted ? "MUTED" : "ON");
    case kFullscreen: return std::string("FULL SCREEN: ") + onOff(s.fullscreen);
    case kWindowSize: return "WINDOW: " + std::to_string(s.windowWidth) + " x " + std::to_string(s.windowHeight);
    case kVsync: return std::string("VSYNC: ") + onOff(s.vsync);
    case kQuality: return "GRAPHICS: " + upper(s.graphicsQuality);
    case kControls: return std::string("CONTROLS: ") + (s.play.controls == ControlSetUp::Mobile ? "TOUCH" : "KEYBOARD / PAD");
    case kBlock: return std::string("BLOCK: ") + (s.play.blockToggle ? "TOGGLE" : "HOLD");
    case kSlowMotion: return std::string("K.O. SLOW MOTION: ") + onOff(s.play.koSlowMotion);
    case kShake: return std::string("CAMERA SHAKE: ") + onOff(s.cameraShake);
    case kFlashes: return std::string("HIT FLASHES: ") + onOff(s.hitFlashes);
    case kLargeText: return std::string("LARGER HUD TEXT: ") + onOff(s.largeHudText);
  }
  return "";
}

// Edits a copy, because Store->set compares it with the stored settings to tell whether there is
// anything to save.
void SettingsMenu::toggle(int row) {
  GameSettings s = Store->settings();
  switch (row) {
    case kMuteMusic:
    case kMuteEffects:
    // The mute rows are consecutive and in busOf's order: kMuteUi - kMuteMusic is 2, the ui bus.
    case kMuteUi: busOf(s, row - kMuteMusic).muted = !busOf(s, row - kMuteMusic).muted; break;
    case kFullscreen: s.fullscreen = !s.fullscreen; break;
    case kWindowSize: {
      // next stays 0 for a size outside the table, such as 1000 x 700 from the settings file, so
      // the step leads to 1280 x 720. 1920 x 1080 is entry 2 and leads to entry 3, 2560 x 1440;
      // the last entry wraps round to 0.
      std::size_t next = 0;
      for (std::size_t k = 0; k < kWindowSizes.size(); ++k)
        if (kWindowSizes[k].width == s.windowWidth && kWindowSizes[k].height == s.windowHeight)
          next = (k + 1) % kWindowSizes.size();
      s.windowWidth = kWindowSizes[next].width;
      s.windowHeight = kWindowSizes[next].height;
      break;
    }
    case kVsync: s.vsync = !s.vsync; break;
    case kQuality:
      s.graphicsQuality = s.graphicsQuality == "auto" ? "full" : s.graphicsQuality == "full" ? "low" : "auto";
      break;
    case kControls:
      s.play.controls = s.play.controls == ControlSetUp::Mobile ? ControlSetUp::Keyboard : ControlSetUp::Mobile;
      break;
    case kBlock: s.play.blockToggle = !s.play.blockToggle; break;
    case kSlowMotion: s.play.koSlowMotion = !s.play.koSlowMotion; break;
    case kShake: s.cameraShake = !s.cameraShake; break;
    case kFlashes: s.hitFlashes = !s.hitFlashes; break;
    case kLargeText: s.largeHudText = !s.largeHudText; break;
    // An unknown row neither clicks nor changes anything.
    default: return;
  }
  click();
  change(s);
}

void SettingsMenu::readVolumes() {
  // Hidden sliders have not been made yet and hold nothing the player set.
  if (!SettingsPanel || !SettingsPanel->activeInHierarchy()) return;
  GameSettings s = Store->settings();
  // Whole percents keep this stable: 79.6 is stored as 0.8, refresh puts the slider at 80, and the
  // next frame reads 0.8 again, so no further change follows.
  for (int k = 0; k < 3; ++k)
    if (Volumes[k]) busOf(s, k).volume = std::round(Volumes[k]->value()) / 100.0f;
  if (!(s == Store->settings())) change(s);
}

void SettingsMenu::refresh() {
  const GameSettings& s = Store->settings();
  for (int row = 0; row < kRowCount; ++row)
    if (Captions[row]) Captions[row]->text = caption(row);
  for (int k = 0; k < 3; ++k) {
    const float percent = std::round(busOf(s, k).volume * 100.0f);
    if (Volumes[k]) Volumes[k]->setValueWithoutNotify(percent);
    if (VolumeTexts[k]) VolumeTexts[k]->text = std::to_string(static_cast<int>(percent)) + "%";
  }
  const engine::InputBindings bindings = bindingsInEffect(*Defaults, s);
  const auto slots = ControlSlot::all();
  // The column d is cast straight to Device, so Keys must stay 0 and Pad 1.
  for (std::size_t i = 0; i < RemapCaptions.size() && i < slots.size(); ++i)
    for (int d = 0; d < 2; ++d)
      if (engine::Text* t = RemapCaptions[i][d])
        t->text = controlsCaption(slots[i].controls(bindings, static_cast<ControlSlot::Device>(d)));
}

// The refresh sets the sliders before the next readVolumes, which reads them as the player's
// choice once the panel is active.
void SettingsMenu::openSettings() {
  show(ReturnPanel, false);
  show(SettingsPanel, true);
  refresh();
  click();
}

// Works from either screen. A waiting remap is ended first, so navigation is back on before the
// panels change.
void SettingsMenu::closeSettings() {
  cancelRemap();
  show(ControlsPanel, false);
  show(SettingsPanel, false);
  show(ReturnPanel, true);
  click();
}

void SettingsMenu::openControls() {
  show(SettingsPanel, false);
  show(ControlsPanel, true);
  if (Message) Message->text = "";
  click();
}

void SettingsMenu::closeControls() {
  cancelRemap();
  show(ControlsPanel, false);
  show(SettingsPanel, true);
  refresh();
  click();
}

void SettingsMenu::remap(int code) {
  const auto slots = ControlSlot::all();
  // Code 5 is slot 2 on the pad: 5 / 2 is 2 and 5 % 2 is 1. Negative codes need their own test,
  // since -1 / 2 is 0 and would pass as the first slot.
  if (code < 0 || code / 2 >= static_cast<int>(slots.size())) return;
  slot_ = &slots[static_cast<std::size_t>(code / 2)];
  device_ = code % 2 == 0 ? ControlSlot::Device::Keys : ControlSlot::Device::Pad;
  armed_ = false;
  if (auto* events = world().system<engine::EventSystem>()) {
    returnFocus_ = events->selected();
    events->sendNavigationEvents = false;
  }
  show(Prompt, true);
  if (PromptText)
    PromptText->text = std::string(device_ == ControlSlot::Device::Keys ? "PRESS A KEY FOR " : "PRESS A PAD BUTTON FOR ") +
                       std::string(slot_->caption) + "   (BACK CANCELS)";
  if (Message) Message->text = "";
  click();
}

// Presses of the other device or of back are passed over and the wait goes on. The first remaining
// one ends it, either refused because another slot uses it or taken for this slot.
void SettingsMenu::takeControl() {
  // The press that chose the slot (Return, Pad.A) went down in the frame the remap began.
  if (!armed_) {
    armed_ = true;
    return;
  }
  const engine::InputBindings& bindings = world().input().bindings();
  for (const std::string& control : world().input().keysDownThisFrame()) {
    if (!ControlSlot::isOn(control, device_)) continue;
    // The back key cancels (BackKey sends cancelRemap), even when back itself is remapped.
    if (std::find(bindings.back.begin(), bindings.back.end(), control) != bindings.back.end()) continue;
    // slot_ is left out of the search, so a control the slot already has is accepted.
    if (const ControlSlot* other = slotUsing(bindings, control, slot_)) {
      endCapture(controlCaption(control) + " IS ALREADY " + std::string(other->caption) + ": CHOOSE ANOTHER");
      return;
    }
    GameSettings s = Store->settings();
    // Makes the entry if the slot had none and leaves the other device's list alone. The new list
    // holds one control, so a slot on LEFT and A keeps just the pressed key.
    GameSettings::Remap& r = s.remaps[std::string(slot_->id)];
    (device_ == ControlSlot::Device::Keys ? r.keys : r.pad) = {control};
    // Built before endCapture, which clears slot_.
    const std::string done = std::string(slot_->caption) + " IS NOW " + controlCaption(control);
    endCapture(done);
    change(s);
    return;
  }
}

void SettingsMenu::endCapture(const std::string& message) {
  slot_ = nullptr;
  show(Prompt, false);
  if (auto* events = world().system<engine::EventSystem>()) {
    events->sendNavigationEvents = true;
    // Back on the control that was remapped, not on the prompt's hidden cancel button.
    if (returnFocus_) events->setSelected(returnFocus_);
  }
  returnFocus_ = nullptr;
  if (Message) Message->text = message;
}

void SettingsMenu::cancelRemap() {
  if (slot_) endCapture("");
}

void SettingsMenu::resetControls() {
  cancelRemap();
  GameSettings s = Store->settings();
  s.remaps.clear();
  change(s);
  // Set after cancelRemap, which blanks Message when a remap was waiting.
  if (Message) Message->text = "CONTROLS ARE BACK TO THEIR DEFAULTS";
  click();
}

void SettingsMenu::click() {
  if (audio_ && Click) audio_->playOneShot(*Click, 1.0f);
}

}  // namespace game
