#pragma once
#include <string>

namespace engine {
class GameObject;
class UrlOpener;
class World;
}  // namespace engine

namespace game {

class MainMenu;
class privacyPOlicy;

// How the consent screen is set up by the program.
struct ConsentSettings {
  // Opens the privacy page; owned by the program and outliving the world. Null: "read more"
  // logs that it cannot open the page and shows the address.
  engine::UrlOpener* urls = nullptr;
  // The privacy page's address (the page the game ships, or one from the settings).
  std::string policyAddress;
};

// The objects of one consent screen, valid while that scene lasts.
struct ConsentScene {
  static constexpr int kBuildIndex = 0;
  static constexpr const char* kName = "consent";

  engine::GameObject* canvas = nullptr;
  engine::GameObject* panel = nullptr;    // the consent panel, shown at the start
  engine::GameObject* loading = nullptr;  // the loading screen, hidden at the start
  privacyPOlicy* policy = nullptr;
  MainMenu* exit = nullptr;  // the back key's quit

  // Builds the screen into world (call it from a scene builder).
  static ConsentScene build(engine::World& world, const ConsentSettings& settings);
  // Registers the screen under kBuildIndex and kName. settings.urls must outlive world.
  static void add(engine::World& world, const ConsentSettings& settings);
};

}  // namespace game
