#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
class Slider;
class Text;
}  // namespace engine

namespace game {

class FKManage;
class BlowTally;
class User_Stats;
template <class T>
class PrefKey;

// Turns the saved progress into a fight, once before the fight scene's first frame, and owns
// the win, loss and pause screens.
//
// The setup decides both fighters' starting health and stamina (practice, or raised by the
// saved level), shows the player's four ratings and four random ones for the opponent, picks
// PlayerBoxers["Player"] and EnemyBoxer[14 - "Enemy"] (15 - "Enemy" when that would be the
// player's index), links the two records to each other, fills the director's fighters and
// bar ranges, places the opponent at EnemyPosition and shows the two rigs and then
// gameSetting. Every rig is a hidden root whose first child carries the fighter's User_Stats.
// The health bars take the starting health as their maximum, and so do the stamina bars
// (stamina regains up to health).
//
// Bad saved values never stop the setup: a "Player" outside the rigs, a negative "Level" or
// "Enemy", or a real where an int belongs is corrected (a real is rounded, a value outside
// its range moved to the nearest end) and the correction is written to the log with the
// store's file and the key. The store itself is left as it was.
//
// Scene references named here are required; the arrays need an entry at every index the
// setup can produce (PlayerBoxers 0..14, EnemyBoxer 0..15). None of them is owned.
class GameuiManager : public engine::Component {
  ENGINE_COMPONENT(GameuiManager)
 public:
  engine::GameObject* gameWinPanel = nullptr;
  engine::GameObject* GameFail = nullptr;
  engine::GameObject* GamePause = nullptr;
  // The director's object, carrying FKManage; hidden in the scene until the setup shows it.
  engine::GameObject* gameSetting = nullptr;
  // The result rows, shown with either end screen.
  engine::GameObject* panelResult = nullptr;
  // Shown before a scene change.
  engine::GameObject* loadingPanel = nullptr;
  // The crowd; hidden on the end screens and while paused.
  engine::GameObject* Audiance = nullptr;
  // Player rigs indexed by the saved fighter choice, opponent rigs by the opponent index.
  std::vector<engine::GameObject*> PlayerBoxers;
  std::vector<engine::GameObject*> EnemyBoxer;
  // Optional: the name of each opponent rig, same index as EnemyBoxer. The setup makes the
  // chosen rig's name the director's only RandomPlayerName, so the fight still draws a name
  // and shows the rig's own; without an entry the director's list stays as the scene set it.
  std::vector<std::string> EnemyNames;
  // Not read.
  engine::Transform* PlayerPosition = nullptr;
  // Where the opponent rig is placed; it then moves with the opponent.
  engine::Transform* EnemyPosition = nullptr;
  // Become the opponent record's CameraTracker and CineTracker.
  engine::Transform* EnemyCameraTracker = nullptr;
  engine::Transform* EnemyCaniTracker = nullptr;
  // Starting values before the level raises them (1e11 each in practice).
  float HealthEnemy = 10.0f;
  float HealthPlayer = 10.0f;
  float StamnaEnemy = 10.0f;
  float StamnaPlayer = 10.0f;
  // The player's four ratings (from "Specifacations1".."4") and the opponent's (random 20..79),
  // with a label each showing the value the slider holds.
  std::array<engine::Slider*, 4> Specifacations{};
  std::array<engine::Slider*, 4> SpecifacationEnemy{};
  std::array<engine::Text*, 4> SpecficText{};
  std::array<engine::Text*, 4> SpecficTextEnemy{};
  // The result rows of both fighters, filled once per scene from the fight's own tallies (the
  // BlowTally on each fighter): blows thrown, blows landed, the other's blows this fighter's
  // guard took, and the per cent of blows thrown that landed.
  std::array<engine::Text*, 4> resultPlayer{};
  std::array<engine::Text*, 4> ResultEnemy{};
  // Level label: "PRATICE" in practice, level + 1 from level 2 on, else the scene's text.
  engine::Text* levennum = nullptr;

  // The win screen. The first end screen of a scene fills the rows and, for a win, adds 1000
  // "Coins", moves "Enemy" on (+1 below 14, else a random 0..13) and adds one "Level"; later
  // calls only show the panels again.
  void gameCompleat();
  // The loss screen; the saved progress is not changed.
  void gameFailed();
  // Pause: game time stops (Time::paused, over any slow motion), pause panel shown, crowd
  // hidden. Resume undoes it, and a slow motion under way goes on.
  void PauseBtnClick();
  void ResumeBtnClick();
  // Time scale 1, loading screen, and 4 game seconds later the fight scene again / the menu.
  void ClickRestart();
  void ClickHome();

  // One fighter's four rows from its tally and its opponent's (a missing tally counts 0).
  static std::array<int, 4> resultRows(const BlowTally* own, const BlowTally* other);

  // The rig indices the setup chose (valid once the setup has run).
  int32_t playerIndex() const { return a; }
  int32_t enemyIndex() const { return i; }
  bool paused() const;

 protected:
  void onStart() override;

 private:
  void Restart();
  void menue();

  void startingValues();
  void ratings();
  void chooseRigs();
  void linkFighters();
  void fillResults();
  // The saved int under key, corrected into [lo, hi]; says so in the log when report is set.
  int32_t savedInt(const PrefKey<int32_t>& key, int32_t lo, int32_t hi, bool report);
  // The saved real under key; an int stored there counts as its value.
  float savedReal(const PrefKey<float>& key);
  static engine::GameObject* fighterOf(engine::GameObject* rig);

  FKManage* FKM = nullptr;
  User_Stats* User_StatsEnemy = nullptr;
  User_Stats* User_StatsPlayer = nullptr;
  int32_t a = 0;
  int32_t i = 0;
  bool ShowResult = false;

 public:
  // Reached by the on-screen controls and by delayed calls, by name.
  static inline const engine::Messages<GameuiManager> kMessages{
      {"gameCompleat", &GameuiManager::gameCompleat},
      {"gameFailed", &GameuiManager::gameFailed},
      {"PauseBtnClick", &GameuiManager::PauseBtnClick},
      {"ResumeBtnClick", &GameuiManager::ResumeBtnClick},
      {"ClickRestart", &GameuiManager::ClickRestart},
      {"ClickHome", &GameuiManager::ClickHome},
      {"Restart", &GameuiManager::Restart},
      {"menue", &GameuiManager::menue},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }
};

}  // namespace game
