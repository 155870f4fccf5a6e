#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/settings/ControlSlot.h"

namespace engine {
struct InputBindings;
class AudioSource;
class GameObject;
class Slider;
class Text;
struct SoundClip;
}  // namespace engine

namespace game {

class SettingsStore;

// The settings screen and the controls screen of the main menu. Every change is made to Store
// at once, put into effect in the world (applySettings: bindings and bus volumes) and saved at
// the end of the frame (not while a volume slider is held).
//
// The settings screen: the three volume sliders (0 to 100, read every frame) with a mute
// button each, and one button per setting below, whose caption shows its value ("VSYNC: ON");
// toggle(row) flips or steps that setting. The window size steps through kWindowSizes.
//
// The controls screen shows each slot's keys and pad buttons (RemapCaptions). remap(code),
// code = slot index × 2 + device (0 keys, 1 pad), waits for the next key or pad button of that
// device from the next frame on (Prompt shown, the UI's navigation off meanwhile); the back
// key's controls are not taken (the back key cancels through cancelRemap). A control another
// slot uses is refused with Message naming it; resetControls drops every remap.
//
// All links are the scene's, not owned. Required: Store and Defaults (outliving the scene),
// the panels. Optional: each caption (left out, it is not shown), Prompt, Message, Click.
class SettingsMenu : public engine::Component {
  ENGINE_COMPONENT(SettingsMenu)
 public:
  enum Row {
    kMuteMusic, kMuteEffects, kMuteUi, kFullscreen, kWindowSize, kVsync, kQuality, kControls, kBlock,
    kSlowMotion, kShake, kFlashes, kLargeText, kRowCount
  };
  struct Size {
    int width, height;
  };
  static constexpr std::array<Size, 6> kWindowSizes{{{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440},
                                                     {960, 540}, {640, 360}}};

  SettingsStore* Store = nullptr;
  const engine::InputBindings* Defaults = nullptr;
  engine::GameObject* ReturnPanel = nullptr;  // shown again when the settings close
  engine::GameObject* SettingsPanel = nullptr;
  engine::GameObject* ControlsPanel = nullptr;
  std::array<engine::Text*, kRowCount> Captions{};
  std::array<engine::Slider*, 3> Volumes{};     // music, effects, UI
  std::array<engine::Text*, 3> VolumeTexts{};   // "80%"
  // By slot (ControlSlot::all() order) and device.
  std::vector<std::array<engine::Text*, 2>> RemapCaptions;
  engine::GameObject* Prompt = nullptr;
  engine::Text* PromptText = nullptr;
  engine::Text* Message = nullptr;
  const engine::SoundClip* Click = nullptr;

  void openSettings();
  void closeSettings();
  void openControls();
  void closeControls();
  void toggle(int row);
  void remap(int code);
  void cancelRemap();
  void resetControls();
  // What the row's button says now ("FULL SCREEN: OFF").
  std::string caption(int row) const;
  bool capturing() const { return slot_ != nullptr; }

  static inline const engine::Messages<SettingsMenu> kMessages{
      {"openSettings", &SettingsMenu::openSettings},   {"closeSettings", &SettingsMenu::closeSettings},
      {"openControls", &SettingsMenu::openControls},   {"closeControls", &SettingsMenu::closeControls},
      {"toggle", &SettingsMenu::toggle},               {"remap", &SettingsMenu::remap},
      {"cancelRemap", &SettingsMenu::cancelRemap},     {"resetControls", &SettingsMenu::resetControls},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 protected:
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  void change(const GameSettings& next);
  void refresh();
  void readVolumes();
  void takeControl();
  void endCapture(const std::string& message);
  void click();

  const ControlSlot* slot_ = nullptr;  // being remapped
  ControlSlot::Device device_ = ControlSlot::Device::Keys;
  bool armed_ = false;  // the frame that started the remap has passed
  engine::AudioSource* audio_ = nullptr;
  engine::GameObject* returnFocus_ = nullptr;  // focused when the remap began
};

}  // namespace game
