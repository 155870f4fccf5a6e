#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class GameuiManager;

// The fight scene's ways into the pause besides the HUD's pause button: the Escape/back key
// and a controller's Start toggle the pause screen, and losing the window's focus pauses.
// Over the win or loss screen the Escape/back key goes back to the menu, as the screen's HOME
// button does; Start and focus loss do nothing there. Nothing happens once the loading screen
// is up, so a key can never hold back a scene change or start a second one.
//
// Manager is the scene's GameuiManager (a required link, not owned).
// The platform reports focus by sending "OnApplicationFocus" with 1 (focused) or 0 (lost) to
// the scene's objects.
class PauseShortcuts : public engine::Component {
  ENGINE_COMPONENT(PauseShortcuts)
 public:
  GameuiManager* Manager = nullptr;

  // 0: the window lost focus, so the fight pauses. 1: nothing (the player resumes).
  void OnApplicationFocus(int focused);

  static inline const engine::Messages<PauseShortcuts> kMessages{
      {"OnApplicationFocus", &PauseShortcuts::OnApplicationFocus},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  bool shown(const engine::GameObject* o) const;
};

}  // namespace game
