#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/camera/CameraSubject.h"
#include "game/match/ControlSetUp.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Transform;
class Slider;
class Text;
struct SoundClip;
}  // namespace engine

namespace game {

class AIControlInput;
class CameraRig;
class IKControl;
class User_StateModifier;
class User_Stats;

// The fight scene's match director, on the object tagged "GameSettings". It runs the waiting
// time, the round with its clock and bars, notices the knock-out, ends the match and opens the
// results; it also takes the intro shots and eases the camera staging, writes the fighters'
// names, runs the glove touch and feeds the player's fighter under the touch scheme.
//
// The fight scene setup (GameuiManager) fills LocalPlayer, Enemy and the bars' ranges and only
// then shows this object. Every reference is a scene link the director does not own. Required:
// LocalPlayer (with User_Stats and User_StateModifier), Enemy (with User_StateModifier), the
// four bars, Timer, EndScreenUI, GameScreenUI, CameraScript, CamStore, StartUpRot, GameRot,
// the four name labels, ControlSchemeOBJ and MobileControlOBJ; IKControl on both fighters
// while FriendlyStart is set, an Animator on both when IntroAct is set, the shared joystick
// under the Mobile scheme, and a GameuiManager in the scene by the time the results are due (found
// by its class name and told "gameCompleat" or "gameFailed" by message).
// A missing required link stops the start with engine::MissingLinkError naming it. Optional:
// StartingBell, the two banners, RandomPlayerName's entries, an AIControlInput and a
// fighter record on Enemy (without the record no knock-out is ever noticed).
//
// Every timer counts scaled frame time, so slow motion halves it and a pause stops it. The
// camera easing counts frames and goes on during a pause. A fighter's components are looked up
// when the director first meets that fighter object; components added to it later go unseen.
class FKManage : public engine::Component, public CameraSubject {
  ENGINE_COMPONENT(FKManage)
 public:
  ControlSetUp ControlScheme = ControlSetUp::Keyboard;
  // Fire "Intro2" on the player's animator and "Intro" on the opponent's at the start.
  bool IntroAct = false;
  // Ring StartingBell once more when the player has won.
  bool OfflineReward = false;
  // Names come from the fighters' objects, no results screen opens, and the win bell rings.
  bool OnlineReward = false;
  // The opponent has gone down (never cleared).
  bool playerwon = false;
  // Glove touch at the start of the round.
  bool FriendlyStart = true;
  // World units at (or within) which the glove touch completes.
  float BumpDistance = 1.5f;
  // Left-hand targets of the player's fighter and of the opponent during the glove touch;
  // empty gives no left-hand reach.
  engine::Transform* fistTarget1 = nullptr;
  engine::Transform* fistTarget2 = nullptr;
  engine::GameObject* LocalPlayer = nullptr;
  engine::GameObject* Enemy = nullptr;
  std::string Player1Name;
  std::string Player2Name;
  // The opponent's name is drawn from these when there is at least one.
  std::vector<std::string> RandomPlayerName;
  // Take the three intro shots (while MatchStarted is set).
  bool CinemeticStart = false;
  // Seconds of waiting time left before the round starts.
  float WaitTimer = 5.0f;
  // Seconds left between the match end and the results screen.
  float waitTimer2 = 5.0f;
  // Rounds still to be consumed; at least 1 (0 never starts a round).
  int32_t NumberOfRounds = 0;
  // Minutes on the round clock at the start.
  int32_t PerRoundTime = 0;
  // Gate of the intro shots and of the name labels.
  bool MatchStarted = false;
  // A round is running: the clock counts and the opponent's AI is on.
  bool RoundStarted = false;
  // A fighter is down.
  bool RoundEnded = false;
  // Rung at the round start and, on a player win with a reward flag, at the match end.
  // Owned by the sound bank; may be empty.
  const engine::SoundClip* StartingBell = nullptr;
  CameraRig* CameraScript = nullptr;
  // Staging transform eased toward StartUp / StartUpRot outside a round and GamePos / GameRot
  // (local rotations of those transforms) during one.
  engine::Transform* CamStore = nullptr;
  glm::vec3 StartUp{0.0f};
  engine::Transform* StartUpRot = nullptr;
  glm::vec3 GamePos{0.0f};
  engine::Transform* GameRot = nullptr;
  // The round clock: seconds part, and whole minutes.
  float seconds = 0.0f;
  float minutes = 0.0f;
  engine::Text* Player1NameBanner = nullptr;
  engine::Text* Player2NameBanner = nullptr;
  engine::Slider* StaminaBar = nullptr;
  engine::Slider* EnemySBar = nullptr;
  engine::Slider* HealthBar = nullptr;
  engine::Slider* EnemyHBar = nullptr;
  // Letter-spaced names with the "(AI)" mark, and plain names; all upper-cased.
  engine::Text* Player1NameUI = nullptr;
  engine::Text* Player2NameUI = nullptr;
  engine::Text* Player1NameUI2 = nullptr;
  engine::Text* Player2NameUI2 = nullptr;
  engine::Text* Timer = nullptr;
  // Shown while a fighter is down.
  engine::GameObject* EndScreenUI = nullptr;
  // The in-fight screen, hidden during the intro shots and while a fighter is down.
  engine::GameObject* GameScreenUI = nullptr;
  // Shown for the keyboard scheme / for the touch scheme, once, in the first frame.
  engine::GameObject* ControlSchemeOBJ = nullptr;
  engine::GameObject* MobileControlOBJ = nullptr;
  // Hold the player's fighter outside a round: no keyboard step, no joystick, and every intent
  // cleared each frame until the round starts and again once the match has ended. Off by
  // default, in which case the player steers from the first frame.
  bool holdPlayerOutsideRound = false;
  // Ease CamStore toward its start-up or in-round pose every frame. On by default; a fight
  // that no camera shows turns it off, since nothing else reads where CamStore stands.
  bool easeStaging = true;
  // The round's call, shown in the round's first frame (with the start bell) and hidden once
  // FightCallSeconds of game time have passed; may be empty.
  engine::GameObject* FightCall = nullptr;
  float FightCallSeconds = 1.0f;

  // On-screen buttons: 1 sets the player's intent, any other value clears it (as does any
  // value while the player is held outside a round). A punch or kick set draws its style as the
  // keyboard does. With BlockToggle, BlockFunc(1) raises the guard or lowers it again and any
  // other value leaves it as it is.
  bool BlockToggle = false;
  void KickFunc(int value);
  void PunchFunc(int value);
  void BlockFunc(int value);
  void DodgeFunc(int value);

  // What the fight camera follows: LocalPlayer and Enemy, while this component is enabled.
  engine::GameObject* subjectPlayer() const override { return LocalPlayer; }
  engine::GameObject* subjectEnemy() const override { return Enemy; }
  bool subjectLive() const override { return enabled; }

  // Letter-spaces a name: each character followed by one space ("Ann" -> "A n n ").
  // Characters are whole UTF-8 sequences, never split.
  static std::string spaced(const std::string& name);
  // Upper-cases UTF-8 text by the Unicode mappings of the letters the labels' font draws
  // (ASCII and Latin-1: "Zoë" -> "ZOË", "ß" -> "SS"); every other character stays as it is.
  static std::string upper(const std::string& text);
  // The clock text for minutes and seconds: each rounded half to even, "m:s" without
  // leading zeros ("2:59", "2:5", "0:59").
  static std::string clockText(float minutes, float seconds);

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  // What the clock label was last given, for which whole minutes and seconds: the text is
  // made again only when they change or the label no longer shows it.
  struct ClockShown {
    const engine::Text* label = nullptr;
    long long minutes = 0, seconds = 0;
    std::string text;
  } clockShown_;
  // Throws engine::MissingLinkError for the first required link that is not there.
  void requireLinks() const;
  void StartCine();
  void Show1();
  void Show2();
  void Show3();
  void SetUpStamina();
  void TimeWorks();
  void TimeUISetup();
  void RoundSetup();
  void MatchSetup();
  void EndRound();
  void ControlSetup();
  void StartFriendly();
  void NameTimer();
  void SetupName();
  void ApplyControlScheme();
  void MobileInput();

  void easeCamera();
  void ringBell();
  void callFight();
  void cutTo(const User_Stats* fighter);
  void setFieldOfView(float degrees);
  engine::Camera* mainCamera() const;
  bool playerHeld() const;
  User_Stats* playerStats() const { return parts(LocalPlayer, player_).stats; }
  User_Stats* enemyStats() const { return parts(Enemy, enemy_).stats; }

  // A fighter's components, looked up again only when the fighter object changes.
  struct FighterParts {
    const engine::GameObject* object = nullptr;
    User_Stats* stats = nullptr;
    AIControlInput* ai = nullptr;
    IKControl* ik = nullptr;
    User_StateModifier* swap = nullptr;
    engine::Animator* animator = nullptr;
  };
  static const FighterParts& parts(const engine::GameObject* fighter, FighterParts& cache);

  bool AddedReward = false;
  bool Fistbumped = false;
  bool bellplayed = false;
  bool fightCalled_ = false;
  float fightCallLeft_ = 0.0f;
  bool guardRaised_ = false;  // BlockToggle: the on-screen guard is up
  bool ShowCam1 = false;
  bool ShowCam2 = false;
  bool ShowCam3 = false;
  bool AppliedName = false;
  bool AppliedControlScheme = false;
  float nameTimer = 2.0f;
  mutable FighterParts player_;
  mutable FighterParts enemy_;

 public:
  // Reached by the on-screen controls and by delayed calls, by name.
  static inline const engine::Messages<FKManage> kMessages{
      {"KickFunc", &FKManage::KickFunc},   {"PunchFunc", &FKManage::PunchFunc},
      {"BlockFunc", &FKManage::BlockFunc}, {"DodgeFunc", &FKManage::DodgeFunc},
      {"Show2", &FKManage::Show2},         {"Show3", &FKManage::Show3},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }
};

}  // namespace game
