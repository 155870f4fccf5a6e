/*
 * Drives a fight by polling: each frame a fixed chain of steps reads the two fighters' records and
 * the shared flags RoundStarted and RoundEnded, then updates the bars, clock, camera, controls and
 * panels. EndRound notices a fighter down and sets RoundEnded; MatchSetup acts on it one frame
 * later, uses up the round and in the end messages the results screen. Latches such as bellplayed,
 * AddedReward and AppliedName keep steps that run again and again from repeating their effect.
 * LocalPlayer and Enemy must be set before onStart, which refuses to go on without them.
 */
#include "game/match/FKManage.h"

#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/MissingLink.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ai/AIControlInput.h"
#include "game/camera/CameraRig.h"
#include "game/fighter/IKControl.h"
#include "game/fighter/User_StateModifier.h"
#include "game/fighter/User_Stats.h"
#include "game/touch/LeftAndroidController.h"

namespace game {

namespace {

// Seconds before Show2 and again before Show3; the waits follow one another, so the third shot
// comes about six seconds after the first.
constexpr float kIntroShotDelay = 3.0f;
constexpr float kRoundWait = 5.0f;
constexpr float kStagingWeight = 0.01f;
constexpr float kFovIntro = 35.0f;
constexpr float kFovFight = 60.0f;
constexpr float kFovDown = 40.0f;
constexpr const char* kOfflinePlayerName = "Player Name Offline";
constexpr const char* kAiMark = "(AI)";

// Halves go to the even neighbour, whatever the floating-point rounding mode is.
double roundHalfEven(double v) {
  double r = std::round(v);
  // 2.5 rounds to 3 above, then 2 * round(1.25) gives 2; 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  return r;
}


// Copies the pose once, without scale or parenting, so the target does not follow the source
// afterwards.
void place(engine::Transform& t, const engine::Transform& from) {
  t.setPosition(from.position());
  t.setRotation(from.rotation());
}

void setText(engine::Text* label, const std::string& s) {
  if (label) label->text = s;
}

}  // namespace

// ---------------------------------------------------------------- helpers

std::string FKManage::spaced(const std::string& name) {
  std::string out;
  out.reserve(name.size() * 2);
  for (std::size_t i = 0; i < name.size();) {
    // The first byte is taken whatever it is, so the loop moves on even over a stray continuation
    // byte.
    std::size_t len = 1;
    // Continuation bytes stay with their lead byte so no character is cut in two.
    while (i + len < name.size() && (static_cast<unsigned char>(name[i + len]) & 0xC0) == 0x80) ++len;
    out.append(name, i, len);
    out.push_back(' ');
    i += len;
  }
  return out;
}

std::string FKManage::upper(const std::string& text) {
  // The labels' font draws ASCII and Latin-1, so those letters are upper-cased by their
  // Unicode mappings: a-z, U+00E0..U+00FE (not U+00F7, the division sign) 0x20 down, and
  // "ß" to "SS". A letter whose capital the font lacks ("ÿ", "µ") and every other character stay.
  std::string out;
  // Enough for the whole result: no branch writes more bytes than it reads, and the two bytes of
  // "ß" become the two of "SS".
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < text.size()) {  // U+00C0..U+00FF
      const auto low = static_cast<unsigned char>(text[i + 1]);
      const char32_t cp = 0xC0u + (low & 0x3Fu);
      ++i;
      if (cp == 0xDF) {
        out += "SS";
      } else {
        // "ë" is C3 AB: cp is 0xEB, less 0x20 is 0xCB, and its low six bits under 0x80 give 8B, so
        // C3 8B, "Ë".
        const char32_t up = cp >= 0xE0 && cp <= 0xFE && cp != 0xF7 ? cp - 0x20 : cp;
        out += static_cast<char>(0xC3);
        out += static_cast<char>(0x80 | (up & 0x3F));
      }
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string FKManage::clockText(float m, float s) {
  return engine::formatInt(static_cast<long long>(roundHalfEven(m))) + ":" +
         engine::formatInt(static_cast<long long>(roundHalfEven(s)));
}

// Returns the caller's cache, refilled when the fighter pointer differs from the one it was filled
// for. A null fighter yields an entry with every component null, so callers test the component
// they need and not the fighter first.
const FKManage::FighterParts& FKManage::parts(const engine::GameObject* fighter, FighterParts& cache) {
  if (cache.object == fighter) return cache;
  cache = FighterParts{fighter};
  if (!fighter) return cache;
  cache.stats = fighter->getComponent<User_Stats>();
  cache.ai = fighter->getComponent<AIControlInput>();
  cache.ik = fighter->getComponent<IKControl>();
  cache.swap = fighter->getComponent<User_StateModifier>();
  cache.animator = fighter->getComponent<engine::Animator>();
  return cache;
}

engine::Camera* FKManage::mainCamera() const {
  // The game camera is the main camera of a fight scene; asking it first spares a search.
  if (CameraScript && CameraScript->GameCamera) {
    engine::GameObject& o = CameraScript->GameCamera->gameObject();
    // These tests keep the shortcut from returning a camera that is untagged, hidden or disabled;
    // the world's search then decides.
    if (o.tag() == "MainCamera" && o.activeInHierarchy())
      if (auto* cam = o.getComponent<engine::Camera>(); cam && cam->enabled) return cam;
  }
  return world().mainCamera();
}

void FKManage::setFieldOfView(float degrees) {
  if (engine::Camera* cam = mainCamera()) cam->fieldOfView = degrees;
}

void FKManage::ringBell() {
  // Silent without a clip or a mixer, so callers need no check of their own.
  if (!StartingBell) return;
  if (auto* mixer = world().system<engine::Mixer>()) mixer->playClipAtPoint(*StartingBell, transform().position(), 1.0f);
}

void FKManage::cutTo(const User_Stats* fighter) {
  // Without a tracker or a game camera the view stays where it is.
  if (!fighter || !fighter->CineTracker || !CameraScript || !CameraScript->GameCamera) return;
  place(*CameraScript->GameCamera, *fighter->CineTracker);
}

// ---------------------------------------------------------------- start and frame

void FKManage::requireLinks() const {
  constexpr const char* kBySetup = "the fight scene's setup (GameuiManager) sets it before showing the director";
  constexpr const char* kByBuilder = "set it in the fight scene's builder";
  engine::requireLink(*this, LocalPlayer, "LocalPlayer (the player's fighter)", kBySetup);
  engine::requireLink(*this, Enemy, "Enemy (the opponent's fighter)", kBySetup);
  // Held as const void* so that links of different types share one table; they are tested in this
  // order, after the two fighters.
  const std::pair<const void*, const char*> links[] = {
      {HealthBar, "HealthBar"},         {StaminaBar, "StaminaBar"},       {EnemyHBar, "EnemyHBar"},
      {EnemySBar, "EnemySBar"},         {Timer, "Timer"},                 {EndScreenUI, "EndScreenUI"},
      {GameScreenUI, "GameScreenUI"},   {CameraScript, "CameraScript"},   {CamStore, "CamStore"},
      {StartUpRot, "StartUpRot"},       {GameRot, "GameRot"},             {Player1NameUI, "Player1NameUI"},
      {Player2NameUI, "Player2NameUI"}, {Player1NameUI2, "Player1NameUI2"}, {Player2NameUI2, "Player2NameUI2"},
      {ControlSchemeOBJ, "ControlSchemeOBJ"}, {MobileControlOBJ, "MobileControlOBJ"},
  };
  for (const auto& [link, field] : links) engine::requireLink(*this, link, field, kByBuilder);
}

void FKManage::onStart() {
  // Comes first, so a missing link stops the start before any trigger is fired or name written.
  requireLinks();
  if (!OnlineReward) Player1Name = kOfflinePlayerName;
  if (IntroAct) {
    if (auto* a = parts(LocalPlayer, player_).animator) a->setTrigger("Intro2");
    if (auto* a = parts(Enemy, enemy_).animator) a->setTrigger("Intro");
  }
  if (!RandomPlayerName.empty())
    Player2Name = RandomPlayerName[static_cast<std::size_t>(
        world().random().rangeInt(0, static_cast<int>(RandomPlayerName.size())))];
  setText(Player1NameBanner, Player1Name);
  setText(Player2NameBanner, Player2Name);
  seconds = 0.0f;
  // With PerRoundTime 3 the clock reads 3:0 until the round starts; the first counted frame takes
  // seconds to zero or below, which makes it 2:59.
  minutes = static_cast<float>(PerRoundTime);
}

void FKManage::onFrame() {
  // The order of the steps matters. MatchSetup runs before EndRound, so it sees a knock-out one
  // frame after it is noticed, and EndRound can set RoundEnded again after MatchSetup has cleared
  // it. RoundSetup runs before MatchSetup, so the bell and the opponent's AI start one frame after
  // RoundStarted is set. ControlSetup comes before MobileInput, so the keyboard reading is
  // switched off before the joystick values are written.
  if (CinemeticStart) StartCine();
  SetUpStamina();
  TimeWorks();
  TimeUISetup();
  RoundSetup();
  MatchSetup();
  EndRound();
  ControlSetup();
  StartFriendly();
  NameTimer();
  ApplyControlScheme();
  if (ControlScheme == ControlSetUp::Mobile) MobileInput();
}

// ---------------------------------------------------------------- intro shots

void FKManage::StartCine() {
  // Moves one shot further each time a ShowCam flag is found set. The flags are never cleared, so
  // the sequence plays once, and after Show3 the calls here only cancel leftovers.
  if (!MatchStarted) return;
  if (!ShowCam1) {
    Show1();
    return;
  }
  // One more call is requested every frame until the first has run; the next frame cancels
  // the rest, so a shot can repeat at most once, to the same effect.
  if (!ShowCam2) {
    invoke("Show2", kIntroShotDelay);
    return;
  }
  cancelInvoke("Show2");
  if (!ShowCam3)
    invoke("Show3", kIntroShotDelay);
  else
    cancelInvoke("Show3");
}

void FKManage::Show1() {
  cutTo(playerStats());
  ShowCam1 = true;
  if (GameScreenUI) GameScreenUI->setActive(false);
  setFieldOfView(kFovIntro);
}

void FKManage::Show2() {
  cutTo(enemyStats());
  ShowCam2 = true;
}

// Hands the view back to the fight: the camera takes the holder's pose, and the screen and field
// of view changed by Show1 are restored.
void FKManage::Show3() {
  if (CameraScript && CameraScript->GameCamera && CameraScript->MainCamHolder)
    place(*CameraScript->GameCamera, *CameraScript->MainCamHolder);
  ShowCam3 = true;
  if (GameScreenUI) GameScreenUI->setActive(true);
  setFieldOfView(kFovFight);
}

void FKManage::easeCamera() {
  if (!CamStore || !easeStaging) return;
  const glm::vec3 pos = RoundStarted ? GamePos : StartUp;
  const engine::Transform* rotFrom = RoundStarted ? GameRot : StartUpRot;
  // Covers a hundredth of the remaining way per frame: a gap of 10 becomes 9.9, then 9.801, so the
  // pose is approached without a jump when RoundStarted switches the goal.
  CamStore->setLocalPosition(engine::lerp(CamStore->localPosition(), pos, kStagingWeight));
  if (rotFrom) CamStore->setLocalRotation(engine::nlerp(CamStore->localRotation(), rotFrom->localRotation(), kStagingWeight));
}

// ---------------------------------------------------------------- bars, clock, rounds

void FKManage::SetUpStamina() {
  // Only values are written here; the bars' ranges must already be in place.
  if (User_Stats* p = playerStats()) {
    if (StaminaBar) StaminaBar->setValue(p->Stamina);
    if (HealthBar) HealthBar->setValue(p->Health);
  }
  if (User_Stats* e = enemyStats()) {
    if (EnemySBar) EnemySBar->setValue(e->Stamina);
    if (EnemyHBar) EnemyHBar->setValue(e->Health);
  }
}

void FKManage::TimeWorks() {
  if (!RoundStarted || !(minutes > 0.0f)) return;
  seconds -= world().time().deltaTime;
  if (seconds <= 0.0f) {
    seconds = 59.0f;
    minutes -= 1.0f;
  }
}

void FKManage::TimeUISetup() {
  // EndRound left this set in the frame before, so the label keeps the time of the knock-out.
  if (RoundEnded) return;
  if (!Timer) return;
  const auto m = static_cast<long long>(roundHalfEven(minutes));
  const auto s = static_cast<long long>(roundHalfEven(seconds));
  ClockShown& shown = clockShown_;
  // The text is compared too, so a label changed from elsewhere is written again even when the
  // time has not moved.
  if (shown.label == Timer && shown.minutes == m && shown.seconds == s && Timer->text == shown.text) return;
  shown = {Timer, m, s, clockText(minutes, seconds)};
  setText(Timer, shown.text);
}

void FKManage::RoundSetup() {
  AIControlInput* ai = parts(Enemy, enemy_).ai;
  if (RoundStarted) {
    if (ai) ai->enabled = true;
    // bellplayed is never cleared, so the start bell rings once; the win bell calls ringBell
    // directly and is not held back by it.
    if (StartingBell && !bellplayed) {
      ringBell();
      bellplayed = true;
    }
  } else if (ai) {
    ai->enabled = false;
  }
  callFight();
  easeCamera();
}

void FKManage::callFight() {
  if (!FightCall) return;
  if (RoundStarted && !fightCalled_) {
    fightCalled_ = true;
    fightCallLeft_ = FightCallSeconds;
    FightCall->setActive(true);
  } else if (FightCall->activeSelf()) {
    // Tested before the countdown, so the call goes in the frame after the time reaches zero: with
    // 1 second and frames of 0.25, four frames count down and the fifth hides it. A call left
    // visible in the scene before the round is hidden at once, since the time starts at zero. The
    // exact comparison works because moveTowards stops on its target.
    if (fightCallLeft_ == 0.0f) FightCall->setActive(false);
    fightCallLeft_ = engine::moveTowards(fightCallLeft_, 0.0f, world().time().deltaTime);
  }
}

void FKManage::MatchSetup() {
  const float dt = world().time().deltaTime;
  if (!RoundEnded) {
    if (NumberOfRounds == 0) return;
    // Once the wait has run out this sets the flag again every frame, which changes nothing while
    // the round runs.
    if (WaitTimer == 0.0f)
      RoundStarted = true;
    else
      WaitTimer = engine::moveTowards(WaitTimer, 0.0f, dt);
    return;
  }
  if (NumberOfRounds != 0) {
    WaitTimer = kRoundWait;
    // With one round left, this frame takes the count to 0, EndRound sets RoundEnded again because
    // the fighter is still down, and the next frame goes on to the match end below.
    --NumberOfRounds;
    RoundEnded = false;
    return;
  }
  RoundEnded = false;
  RoundStarted = false;
  // The match end is passed through every frame while a fighter stays down; AddedReward limits the
  // bell to the first pass.
  if (playerwon && !AddedReward) {
    if (OfflineReward) {
      ringBell();
      AddedReward = true;
    }
    if (OnlineReward) {
      ringBell();
      AddedReward = true;
    }
  }
  if (waitTimer2 != 0.0f) {
    waitTimer2 = engine::moveTowards(waitTimer2, 0.0f, dt);
    return;
  }
  if (OnlineReward) return;
  // The scene's one results screen, by class name: the director opens it by message and needs
  // nothing else of it.
  engine::Component* ui = world().findObjectOfType("GameuiManager");
  if (!ui) return;
  // Looks at the body object being shown and not at Alive, so no result is sent until the swap has
  // happened; until then the next frame tries again. After that the message goes out every frame,
  // which the results screen must tolerate.
  auto bodyShown = [](const FighterParts& f) { return f.swap && f.swap->Deadbody && f.swap->Deadbody->activeSelf(); };
  // Both down in the same moment is the player's win, paid as any win, and only its screen shows.
  if (bodyShown(parts(Enemy, enemy_)))
    ui->sendMessage("gameCompleat");
  else if (bodyShown(parts(LocalPlayer, player_)))
    ui->sendMessage("gameFailed");
}

void FKManage::EndRound() {
  User_Stats* e = enemyStats();
  if (!e) return;
  User_Stats* p = playerStats();
  // A player without a record counts as down, whereas an opponent without one ends the method
  // above.
  const bool playerUp = p && p->Alive;
  if (playerUp && e->Alive) {
    RoundEnded = false;
    if (EndScreenUI) EndScreenUI->setActive(false);
    // Before the round the intro shots decide the screen and the field of view, so both are left
    // alone.
    if (RoundStarted) {
      if (GameScreenUI) GameScreenUI->setActive(true);
      setFieldOfView(kFovFight);
    }
    return;
  }
  // Set every frame while someone is down, which brings MatchSetup back until its wait is over and
  // the result is sent.
  RoundEnded = true;
  if (EndScreenUI) EndScreenUI->setActive(true);
  if (GameScreenUI) GameScreenUI->setActive(false);
  setFieldOfView(kFovDown);
  // When both are down the cut to the player comes last, so the camera shows the player.
  if (!playerUp) cutTo(e);
  // Independent of the player's state, so a double knock-out also sets playerwon and rings the win
  // bell when a reward flag is set.
  if (!e->Alive) {
    playerwon = true;
    cutTo(p);
  }
}

// ---------------------------------------------------------------- controls and glove touch

bool FKManage::playerHeld() const { return holdPlayerOutsideRound && !RoundStarted; }

void FKManage::ControlSetup() {
  User_Stats* p = playerStats();
  if (!p) return;
  // Rewritten every frame, so a changed ControlScheme takes effect here at once, while the help
  // panels are set only once by ApplyControlScheme.
  p->SetInput = ControlScheme == ControlSetUp::Keyboard && !playerHeld();
  if (!playerHeld()) return;
  p->Speed = p->Dir = 0.0f;
  p->Punch = p->Kick = p->Block = p->Dodge = false;
}

void FKManage::StartFriendly() {
  User_Stats* e = enemyStats();
  if (!RoundStarted || !e || !FriendlyStart) return;
  User_Stats* p = playerStats();
  IKControl* pik = parts(LocalPlayer, player_).ik;
  IKControl* eik = parts(Enemy, enemy_).ik;
  // Runs from the frame after the touch and repeats while the round lasts, so a left-hand target
  // set from elsewhere is removed again as long as FriendlyStart is on.
  if (Fistbumped) {
    if (pik) pik->leftHandObj = nullptr;
    if (eik) eik->leftHandObj = nullptr;
    return;
  }
  const glm::vec3 d = Enemy->transform().position() - LocalPlayer->transform().position();
  // Compares squares to spare the root: at 1.5 the limit is 2.25, so fighters 2 apart (4) still
  // reach out, and 1.4 apart (1.96) are done.
  if (glm::dot(d, d) > BumpDistance * BumpDistance) {
    if (pik) pik->leftHandObj = fistTarget1;
    if (eik) eik->leftHandObj = fistTarget2;
    // A blow from either side breaks the touch off, so no fighter goes on reaching while it
    // strikes.
    if ((p && (p->Punch || p->Kick)) || e->Punch || e->Kick) Fistbumped = true;
  } else {
    Fistbumped = true;
  }
}

void FKManage::ApplyControlScheme() {
  if (AppliedControlScheme) return;
  const bool keyboard = ControlScheme == ControlSetUp::Keyboard;
  if (ControlSchemeOBJ) ControlSchemeOBJ->setActive(keyboard);
  if (MobileControlOBJ) MobileControlOBJ->setActive(!keyboard);
  AppliedControlScheme = true;
}

void FKManage::MobileInput() {
  User_Stats* p = playerStats();
  const LeftAndroidController* stick = LeftAndroidController::LeftController(world());
  if (!p || !stick || playerHeld()) return;
  // The vertical axis is turned round: a stick at (0.5, -1) gives Speed 1 and Dir 0.5.
  p->Speed = -stick->FinalDirection.y;
  p->Dir = stick->FinalDirection.x;
}

void FKManage::KickFunc(int value) {
  User_Stats* p = playerStats();
  if (!p) return;
  p->Kick = value == 1 && !playerHeld();
  // Tests the stored intent and not the value, so a release or a press refused while held draws no
  // style.
  if (p->Kick) p->drawStyle();
}
void FKManage::PunchFunc(int value) {
  User_Stats* p = playerStats();
  if (!p) return;
  p->Punch = value == 1 && !playerHeld();
  if (p->Punch) p->drawStyle();
}
void FKManage::BlockFunc(int value) {
  User_Stats* p = playerStats();
  if (!p) return;
  if (BlockToggle) {
    // Only a press flips the guard; the release that follows copies the flag unchanged, so press,
    // release, press gives up, up, down. The flag flips even while the player is held, though
    // Block then stays false.
    if (value == 1) guardRaised_ = !guardRaised_;
    p->Block = guardRaised_ && !playerHeld();
    return;
  }
  p->Block = value == 1 && !playerHeld();
}
void FKManage::DodgeFunc(int value) {
  if (User_Stats* p = playerStats()) p->Dodge = value == 1 && !playerHeld();
}

// ---------------------------------------------------------------- names

void FKManage::NameTimer() {
  // The wait starts counting only once MatchStarted is set, and SetupName runs in the frame after
  // it reaches zero.
  if (!MatchStarted || AppliedName) return;
  if (nameTimer == 0.0f)
    SetupName();
  else
    nameTimer = engine::moveTowards(nameTimer, 0.0f, world().time().deltaTime);
}

void FKManage::SetupName() {
  if (OnlineReward) {
    if (LocalPlayer) Player1Name = LocalPlayer->name();
    if (Enemy) Player2Name = Enemy->name();
  }
  std::string name1 = spaced(Player1Name);
  std::string name2 = spaced(Player2Name);
  // The space that spaced leaves at the end parts the name from the mark: "Ann" becomes "A n n
  // (AI)".
  if (parts(LocalPlayer, player_).ai) name1 += kAiMark;
  if (parts(Enemy, enemy_).ai) name2 += kAiMark;
  setText(Player1NameUI, upper(name1));
  setText(Player2NameUI, upper(name2));
  setText(Player1NameUI2, upper(Player1Name));
  setText(Player2NameUI2, upper(Player2Name));
  // Ends the polling in NameTimer, so names changed after this do not reach the labels.
  AppliedName = true;
}

}  // namespace game
