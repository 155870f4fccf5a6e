#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
struct InputBindings;
class UrlOpener;
class World;
struct SoundClip;
}  // namespace engine

namespace game {

class ControllerRefocus;
class FighterContent;
class MainMenu;
class MainMenueManager;
class SettingsMenu;
class SettingsStore;

// How the main menu is set up by the program.
struct MainMenuSettings {
  // The buttons' click (the hall's "click" sound); owned elsewhere, outliving the world.
  // Null: the menu is silent.
  const engine::SoundClip* click = nullptr;
  // Opens the privacy page; owned by the program, outliving the world. Null: the address is
  // logged and shown instead.
  engine::UrlOpener* urls = nullptr;
  std::string policyAddress;
  // Seeds the hall's crowd behind the menu.
  uint64_t arenaSeed = 1;
  // The player's settings and the bindings file's table, both outliving the world. With a
  // store the main panel has SETTINGS (the settings and controls screens); without, it has not.
  SettingsStore* settings = nullptr;
  const engine::InputBindings* defaultBindings = nullptr;
};

// The objects of one main menu, valid while that scene lasts.
struct MainMenuScene {
  static constexpr int kBuildIndex = 1;
  static constexpr const char* kName = "mainMenue";

  MainMenueManager* manager = nullptr;
  MainMenu* loader = nullptr;
  ControllerRefocus* refocus = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* mainPanel = nullptr;
  engine::GameObject* selectionPanel = nullptr;
  engine::GameObject* privacyPanel = nullptr;
  engine::GameObject* loadingPanel = nullptr;
  engine::GameObject* cameraMain = nullptr;
  engine::GameObject* cameraCrator = nullptr;
  // The settings screens; null without a settings store.
  SettingsMenu* settingsMenu = nullptr;
  engine::GameObject* settingsPanel = nullptr;
  engine::GameObject* controlsPanel = nullptr;
  engine::GameObject* remapPrompt = nullptr;
  std::vector<engine::GameObject*> fighterButtons;  // 15, in roster order
  std::vector<engine::GameObject*> charators;       // the 15 display models

  // Builds the menu into world (call it from a scene builder). content must outlive the scene.
  static MainMenuScene build(engine::World& world, const FighterContent& content, const MainMenuSettings& settings);
  // Registers the menu under kBuildIndex and kName. content and settings' pointers must
  // outlive world.
  static void add(engine::World& world, const FighterContent& content, const MainMenuSettings& settings);
};

}  // namespace game
