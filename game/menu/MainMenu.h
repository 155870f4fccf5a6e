#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
class UrlOpener;
}  // namespace engine

namespace game {

// A menu's way out: loads a scene by build index in the background while LoadingText shows
// "Loading N%" (N the load's progress / 0.9 as a whole percentage, 0 to 100), and opens web
// addresses and quits only while no load is under way.
//
// OpenScene shows loadingSign and hides Menu, then starts the load unless one is under way (a
// second load is never started). An index that is not registered is logged and changes
// nothing. The time scale is set to 1 before the load starts, so a paused or slowed scene
// never passes its time scale on. Loading turns true at the first progress report and stays
// true until the new scene replaces this one.
//
// Links are scene objects and labels of this scene, not owned; each may be missing (nothing
// is shown or hidden for it). Opener is the game's URL opener, owned by the program; without
// one OpenURL logs that it cannot open the address. A failed open is logged with its reason.
// QuitGame asks the world to quit after the frame.
class MainMenu : public engine::Component {
  ENGINE_COMPONENT(MainMenu)
 public:
  engine::Text* LoadingText = nullptr;
  engine::GameObject* loadingSign = nullptr;
  engine::GameObject* Menu = nullptr;
  engine::UrlOpener* Opener = nullptr;
  // Optional: shows an address that could not be opened, so the player can type it.
  engine::Text* AddressText = nullptr;

  void OpenScene(int SceneIndex);
  void OpenURL(const std::string& URL);
  void QuitGame();
  bool isLoading() const { return Loading; }

  static inline const engine::Messages<MainMenu> kMessages{
      {"OpenScene", &MainMenu::OpenScene},
      {"OpenURL", &MainMenu::OpenURL},
      {"QuitGame", &MainMenu::QuitGame},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 private:
  engine::Routine LoadAsynchronously(int sceneIndex);

  bool Loading = false;
};

}  // namespace game
