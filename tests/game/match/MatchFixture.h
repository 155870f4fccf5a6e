#pragma once
// The fight scene for the director, setup and joystick tests, built by the game's own builder
// with the fighter tests' controller: the fixture only keeps pointers into what the builder
// made. Before configure runs, the fixture sets the director to its plain defaults (no intro,
// no names drawn, no reward, no friendly start, a short test bell), the starting health and
// stamina to 100, the knock-out slow motion off and the opponent's spot kDistance ahead of the
// player.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/SoundClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/scenes/GamePlayScene.h"

namespace engine {
class Camera;
class Slider;
class Text;
}  // namespace engine

namespace game {
class FKManage;
class FighterContent;
class GameuiManager;
class CameraRig;
class User_Stats;
}  // namespace game

namespace match_test {

struct Rig {
  engine::GameObject* root = nullptr;
  engine::GameObject* fighter = nullptr;
  engine::GameObject* body = nullptr;
  engine::GameObject* cine = nullptr;  // the fighter's own CineTracker
};

class MatchFixture : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kDistance = 3.0f;  // between the fighters at the start

  // Registers the game's fight scene (and an empty "mainMenue") and asks for it; the first
  // frame builds it, sets the plain defaults, runs configure, then the setup.
  explicit MatchFixture(uint64_t seed = 11);
  ~MatchFixture() override;

  // Runs at the end of every build of the scene, before any start step: set scene values here.
  std::function<void(MatchFixture&)> configure;

  // Puts the opponent's spot metres ahead of the player's (along +Z); from configure, before
  // the setup places the opponent there.
  void placeOpponent(float metres);

  // Runs frames of frameSeconds of real time each.
  void run(int frames = 1, float frameSeconds = kFrame);

  // The two fighters the setup chose (valid after the first frame).
  engine::GameObject* player() const;
  engine::GameObject* enemy() const;
  game::User_Stats& playerStats() const;
  game::User_Stats& enemyStats() const;
  // Knocks the fighter out the way a last blow does: its health drops to 0.
  void knockOut(engine::GameObject* fighter);
  engine::Camera& camera() const;
  const std::vector<std::string>& logLines() const { return logLines_; }

  engine::World world;
  game::GamePlayScene scene;    // what the builder made
  std::vector<Rig> playerRigs;  // 15
  std::vector<Rig> enemyRigs;   // 16
  engine::GameObject* director = nullptr;
  game::FKManage* fk = nullptr;
  game::GameuiManager* ui = nullptr;
  game::CameraRig* cameraRig = nullptr;
  engine::GameObject* gameCamera = nullptr;
  engine::GameObject* camHolder = nullptr;
  engine::GameObject* camStore = nullptr;
  engine::GameObject* startUpRot = nullptr;
  engine::GameObject* gameRot = nullptr;
  engine::GameObject* enemyCine = nullptr;  // the opponent's CineTracker given by the setup
  engine::GameObject* enemyPosition = nullptr;
  engine::GameObject* fist1 = nullptr;
  engine::GameObject* fist2 = nullptr;
  engine::GameObject* endScreen = nullptr;
  engine::GameObject* gameScreen = nullptr;
  engine::GameObject* keyboardHelp = nullptr;
  engine::GameObject* touchControls = nullptr;
  engine::GameObject* winPanel = nullptr;
  engine::GameObject* failPanel = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* resultPanel = nullptr;
  engine::GameObject* loadingPanel = nullptr;
  engine::GameObject* crowd = nullptr;
  engine::Slider* staminaBar = nullptr;
  engine::Slider* healthBar = nullptr;
  engine::Slider* enemyStaminaBar = nullptr;
  engine::Slider* enemyHealthBar = nullptr;
  engine::Text* timer = nullptr;
  engine::Text* banner1 = nullptr;
  engine::Text* banner2 = nullptr;
  std::array<engine::Text*, 4> nameLabels{};  // Player1NameUI, Player2NameUI, ...UI2, ...UI2
  engine::Text* levelLabel = nullptr;
  std::array<engine::Slider*, 4> ratings{};
  std::array<engine::Slider*, 4> enemyRatings{};
  std::array<engine::Text*, 4> ratingTexts{};
  std::array<engine::Text*, 4> enemyRatingTexts{};
  std::array<engine::Text*, 4> resultPlayer{};
  std::array<engine::Text*, 4> resultEnemy{};
  engine::SoundClip bell;

 private:
  void built(game::GamePlayScene& s);
  void plainDefaults();
  std::vector<std::string> logLines_;
  int logListener_ = 0;
};

// The game's content with the fighter tests' controller in place of the game's own.
const game::FighterContent& testContent();

}  // namespace match_test
