#pragma once

namespace engine {
class GameObject;
class Text;
}

namespace game {

class FKManage;
class GameuiManager;
class HudFit;
class UiKit;

// The fight scene's screens, built on one canvas "HUD" and linked into the director and the
// setup: the in-fight screen (both sides' names, health and stamina bars, ratings, the round
// clock, the level, the pause button, the keyboard help and the touch controls), the
// knock-out screen, the round's call, the win, loss and pause panels with their buttons, the result rows and
// the loading screen, with the keyboard's and pad's focus order through the panels. The
// in-fight screen and the panels are two layers that HudFit keeps readable on small and
// portrait windows.
struct FightHud {
  engine::GameObject* root = nullptr;
  engine::GameObject* fightLayer = nullptr;  // the in-fight screen and the fighters' cards
  HudFit* fit = nullptr;                     // keeps both layers readable on small screens
  engine::GameObject* gameScreen = nullptr;
  engine::GameObject* endScreen = nullptr;
  engine::GameObject* keyboardHelp = nullptr;
  engine::GameObject* touchControls = nullptr;
  engine::GameObject* winPanel = nullptr;
  engine::GameObject* failPanel = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* resultPanel = nullptr;
  engine::GameObject* loadingPanel = nullptr;
  engine::GameObject* fightCall = nullptr;  // "FIGHT", shown with the round's bell
  // The outcome panels' titles ("YOU WIN", "YOU LOSE") and the result rows' headers.
  engine::Text* winTitle = nullptr;
  engine::Text* failTitle = nullptr;
  engine::Text* playerHeader = nullptr;
  engine::Text* enemyHeader = nullptr;

  // Builds the screens with kit, setting every UI link of fk and ui. Call it from the fight
  // scene's builder. A watched fight (watch) has no keyboard help and no touch controls: both
  // of the director's control links lead to one empty group. textScale sizes the in-fight
  // screen's text: 1 (the default) as designed, 0.5 to 2 (HudFit::TextScale). With watchAgain
  // the results panels have a "Watch again" button (WatchAgain on the panel layer).
  static FightHud build(UiKit& kit, FKManage& fk, GameuiManager& ui, bool watch = false, float textScale = 1.0f,
                        bool watchAgain = false);
};

}  // namespace game
