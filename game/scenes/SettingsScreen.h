#pragma once

namespace engine {
class Button;
class GameObject;
struct InputBindings;
struct SoundClip;
}  // namespace engine

namespace game {

class SettingsMenu;
class SettingsStore;
class UiKit;

// The main menu's settings screen and its controls screen, built onto the menu's canvas.
struct SettingsScreen {
  engine::GameObject* settingsPanel = nullptr;
  engine::GameObject* controlsPanel = nullptr;
  engine::GameObject* prompt = nullptr;  // over the controls while a remap waits for a press
  engine::GameObject* firstSetting = nullptr;
  engine::GameObject* firstControl = nullptr;
  engine::GameObject* promptCancel = nullptr;
  SettingsMenu* menu = nullptr;

  // Builds both screens (hidden) under canvas, with their component on canvas, and lists their
  // focus panels in kit. returnPanel is shown again when the settings close. store and
  // defaults must outlive the scene; click may be null.
  static SettingsScreen build(UiKit& kit, engine::GameObject& canvas, engine::GameObject& returnPanel,
                              SettingsStore& store, const engine::InputBindings& defaults,
                              const engine::SoundClip* click);
};

}  // namespace game
