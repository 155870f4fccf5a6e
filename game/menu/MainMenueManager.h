#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class Button;
class AudioSource;
class GameObject;
class Slider;
class Text;
struct SoundClip;
}  // namespace engine

namespace game {

class MainMenu;

// The main menu's component: the roster with its ratings, the panels and their cameras, play
// and practice.
//
// Creation, once before the first frame: stored keys of the wrong type or out of range
// ("Level" and "Coins" below 0, "Player" outside 0..14, "Enemy" outside 0..14) are corrected
// with a warning; "Level" 0, "Player" 0 and "Coins" 100 are written when absent; the fighter
// shown (selectedCrator) is the stored "Player", whose model is shown and the others hidden,
// and its ratings are shown and stored; the coin, level and next-opponent labels are filled;
// the audio player of this object is taken; "Pratice" = 0.
//
// nextCharator(i) hides every model but i, shows i, and for i in 0..14 stores "Player" = i and
// the ratings (an index outside Charators hides every model and stores nothing); the click
// plays each time. clickP / backCharator swap the main and selection panels and their cameras;
// playBtn shows the loading panel and calls "invokePlay" 4 game seconds later; clickPratice
// also stores "Pratice" = 1 first; clickPrivacyBtn shows the privacy panel; clickPrivacy opens
// PolicyAddress through Loader. invokePlay loads build index PlaySceneIndex through Loader
// (showing its progress) when both are set, else "GamePlay" directly, with the time scale at 1.
//
// Every scene object, slider and label is a link of this scene, not owned. Required: the
// panels, the cameras, four sliders and labels, a model for each index a button passes, an
// AudioSource on this object. Optional: TotalCoin, LevelText, NextOpponent (with
// OpponentNames, indexed by opponent rig 0..15), btnClick (no sound without it) and Loader.
// URLs go through Loader (ignored while it loads).
class MainMenueManager : public engine::Component {
  ENGINE_COMPONENT(MainMenueManager)
 public:
  static constexpr float kPlayDelay = 4.0f;  // game seconds
  static constexpr const char* kPlayScene = "GamePlay";

  engine::GameObject* MainPanel = nullptr;
  engine::GameObject* CharatorSelectionPanel = nullptr;
  engine::GameObject* loadingPanel = nullptr;
  engine::GameObject* privacypanl = nullptr;
  std::vector<engine::GameObject*> Charators;
  // The selection panel's fighter buttons, by fighter index (optional): the chosen one shows
  // in ChosenColour, the others in their own colour.
  std::vector<engine::Button*> CharatorButtons;
  glm::vec4 ChosenColour{0.13f, 0.42f, 0.86f, 1.0f};
  std::array<engine::Slider*, 4> Specifacations{};
  std::array<engine::Text*, 4> TextSpecifacations{};
  const engine::SoundClip* btnClick = nullptr;
  engine::Text* TotalCoin = nullptr;
  engine::GameObject* cameraMain = nullptr;
  engine::GameObject* CameraCrator = nullptr;
  // Shows "LEVEL n" (n = "Level" + 1) and "NEXT: name" of the opponent the fight will pick.
  engine::Text* LevelText = nullptr;
  engine::Text* NextOpponent = nullptr;
  std::vector<std::string> OpponentNames;
  MainMenu* Loader = nullptr;
  int PlaySceneIndex = -1;  // "GamePlay"'s build index, for Loader
  std::string PolicyAddress;

  void nextCharator(int player);
  void clickP();
  void backCharator();
  void playBtn();
  void clickPratice();
  void clickPrivacyBtn();
  void clickPrivacy();
  int selected() const { return selectedCrator; }

 protected:
  void onCreate() override;

 private:
  void invokePlay();
  void SpecifactionsUpdate();
  void repairStoredKeys();
  void showProgress();
  void markChosen();
  void click();

  engine::AudioSource* audio_ = nullptr;
  int32_t selectedCrator = 0;
  std::vector<glm::vec4> buttonColours_;  // the fighter buttons' own colours, taken at the first mark

 public:
  static inline const engine::Messages<MainMenueManager> kMessages{
      {"nextCharator", &MainMenueManager::nextCharator}, {"clickP", &MainMenueManager::clickP},
      {"backCharator", &MainMenueManager::backCharator}, {"playBtn", &MainMenueManager::playBtn},
      {"clickPratice", &MainMenueManager::clickPratice}, {"clickPrivacyBtn", &MainMenueManager::clickPrivacyBtn},
      {"clickPrivacy", &MainMenueManager::clickPrivacy}, {"invokePlay", &MainMenueManager::invokePlay},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }
};

}  // namespace game
