/*
 * Sets up a fight from saved progress and closes it with the result screens. At start the health
 * and stamina figures and the rig indices are worked out first, because the linking step copies
 * them into the fighters, the bars and the director before showing them. The end screens fill in
 * the blow counts once and, after a win, save the coins, the next opponent and the level that the
 * following start reads. Pausing, restarting and leaving go through the shared game clock and
 * delayed scene loads.
 */
#include "game/fightscene/GameuiManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/fighter/BlowTally.h"
#include "game/fighter/User_Stats.h"
#include "game/match/FKManage.h"
#include "game/menu/MenuProgress.h"
#include "game/menu/PrefKeys.h"

namespace game {

namespace {

// At this size neighbouring floats lie 8192 apart, so taking away or adding a few points rounds
// back to the same value and the practice figures stand still.
constexpr float kPracticeValue = 1e11f;
constexpr int32_t kLevelStep = 5;
constexpr int32_t kLastFighter = 14;
constexpr int32_t kWinCoins = 1000;
constexpr float kSceneChangeDelay = 4.0f;
constexpr const char* kPracticeText = "PRATICE";
constexpr const char* kMenuScene = "mainMenue";


void show(engine::GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}

void setText(engine::Text* label, const std::string& s) {
  if (label) label->text = s;
}

}  // namespace

// ---------------------------------------------------------------- saved values

int32_t GameuiManager::savedInt(const PrefKey<int32_t>& prefKey, int32_t lo, int32_t hi, bool report) {
  engine::PrefStore& prefs = world().prefs();
  const std::string_view key = prefKey.name();
  const auto type = prefs.typeOf(key);
  // A missing key counts as 0, moved into the range, and is not reported.
  if (!type) return std::clamp<int32_t>(0, lo, hi);
  std::string what;
  int64_t v = 0;
  if (*type == engine::PrefStore::Type::Real) {
    const float r = prefs.getReal(key);
    // A real here was written by something else; round it instead of reading it as 0.
    v = std::isfinite(r) ? static_cast<int64_t>(std::clamp<double>(std::round(r), INT32_MIN, INT32_MAX)) : 0;
    what = "holds the real " + engine::formatReal(r) + " where a whole number belongs";
  } else {
    v = prefs.getInt(key);
  }
  // Only the returned value is clamped. A stored real of 3.6 rounds to 4; with hi at 3 the result
  // is 3, and the wrong type and the wrong range are joined in one warning.
  const int64_t fixed = std::clamp<int64_t>(v, lo, hi);
  if (fixed != v) {
    if (!what.empty()) what += " and ";
    what += "is " + engine::formatInt(v) + ", outside " + engine::formatInt(lo) + " to " + engine::formatInt(hi);
  }
  if (report && !what.empty()) {
    const std::string file = prefs.path().empty() ? std::string("the in-memory store") : prefs.path();
    world().log().warning("Saved progress in " + file + ": \"" + std::string(key) + "\" " + what + "; the fight uses " +
                          engine::formatInt(fixed) + " (the saved value is left as it is)");
  }
  return static_cast<int32_t>(fixed);
}

float GameuiManager::savedReal(const PrefKey<float>& prefKey) {
  engine::PrefStore& prefs = world().prefs();
  const std::string_view key = prefKey.name();
  const auto type = prefs.typeOf(key);
  if (type == engine::PrefStore::Type::Int) return static_cast<float>(prefs.getInt(key));
  return prefs.getReal(key);
}

// The fighter is the rig's first child, so the order of a rig's children matters. A null or
// childless rig gives null.
engine::GameObject* GameuiManager::fighterOf(engine::GameObject* rig) {
  engine::Transform* first = rig ? rig->transform().child(0) : nullptr;
  return first ? &first->gameObject() : nullptr;
}

bool GameuiManager::paused() const { return GamePause && GamePause->activeSelf(); }

// ---------------------------------------------------------------- setup

void GameuiManager::onStart() {
  startingValues();
  ratings();
  chooseRigs();
  linkFighters();
}

void GameuiManager::startingValues() {
  if (savedInt(PrefKeys::kPratice, INT32_MIN, INT32_MAX, true) == 1) {
    HealthEnemy = HealthPlayer = StamnaEnemy = StamnaPlayer = kPracticeValue;
    setText(levennum, kPracticeText);
    return;
  }
  // The upper limit keeps the arithmetic inside 32 bits: the highest level accepted, 107374182,
  // gives a raise of 536870910.
  const int32_t level = savedInt(PrefKeys::kLevel, 0, INT32_MAX / (4 * kLevelStep), true);
  // Levels 0 and 1 change nothing. At level 3 the raise is 15: an opponent base of 100 becomes
  // 115, the player gets 130, both stamina values grow by 15 and the label reads 4.
  if (level > 1) {
    const float raise = static_cast<float>(kLevelStep * level);
    HealthEnemy += raise;
    // The player's own base health is not used: it ends one raise above the opponent's.
    HealthPlayer = HealthEnemy + raise;
    StamnaEnemy += raise;
    StamnaPlayer += raise;
    setText(levennum, engine::formatInt(level + 1));
  }
}

void GameuiManager::ratings() {
  for (std::size_t k = 0; k < 4; ++k) {
    if (engine::Slider* s = Specifacations[k]) {
      s->setValue(savedReal(PrefKeys::kSpecifacations[k]));
      setText(SpecficText[k], engine::formatReal(s->value()));
    }
  }
  for (std::size_t k = 0; k < 4; ++k) {
    // The number, 20 to 79, is drawn even when the slider is missing, so the scene's links do not
    // shift later draws from the same random stream.
    const int v = world().random().rangeInt(20, 80);
    if (engine::Slider* s = SpecifacationEnemy[k]) {
      s->setValue(static_cast<float>(v));
      setText(SpecficTextEnemy[k], engine::formatReal(s->value()));
    }
  }
}

void GameuiManager::chooseRigs() {
  // An empty list still yields index 0; linkFighters tests for the empty list before it uses the
  // index.
  const int32_t lastPlayer = std::max<int32_t>(0, static_cast<int32_t>(PlayerBoxers.size()) - 1);
  a = savedInt(PrefKeys::kPlayer, 0, std::min(kLastFighter, lastPlayer), true);
  const int32_t enemy = savedInt(PrefKeys::kEnemy, 0, kLastFighter, true);
  i = opponentRigFor(a, enemy);
  const int32_t lastEnemy = static_cast<int32_t>(EnemyBoxer.size()) - 1;
  if (i > lastEnemy) {
    world().log().warning("GameuiManager: the scene has no opponent rig " + engine::formatInt(i) + " (it holds " +
                          engine::formatInt(lastEnemy + 1) + "); using rig " + engine::formatInt(lastEnemy) +
                          " instead. Give EnemyBoxer an entry for every index from 0 to 15.");
    i = std::max<int32_t>(0, lastEnemy);
  }
}

void GameuiManager::linkFighters() {
  FKM = gameSetting ? gameSetting->getComponent<FKManage>() : nullptr;
  engine::GameObject* enemyRig = EnemyBoxer.empty() ? nullptr : EnemyBoxer[static_cast<std::size_t>(i)];
  engine::GameObject* playerRig = PlayerBoxers.empty() ? nullptr : PlayerBoxers[static_cast<std::size_t>(a)];
  engine::GameObject* enemy = fighterOf(enemyRig);
  engine::GameObject* player = fighterOf(playerRig);
  User_StatsEnemy = enemy ? enemy->getComponent<User_Stats>() : nullptr;
  User_StatsPlayer = player ? player->getComponent<User_Stats>() : nullptr;

  if (User_StatsEnemy && player) User_StatsEnemy->Target = &player->transform();
  if (User_StatsPlayer && enemy) User_StatsPlayer->Target = &enemy->transform();
  if (User_StatsEnemy) {
    User_StatsEnemy->CameraTracker = EnemyCameraTracker;
    User_StatsEnemy->CineTracker = EnemyCaniTracker;
    User_StatsEnemy->Health = HealthEnemy;
    User_StatsEnemy->Stamina = StamnaEnemy;
  }
  if (User_StatsPlayer) {
    User_StatsPlayer->Health = HealthPlayer;
    User_StatsPlayer->Stamina = StamnaPlayer;
  }
  if (FKM) {
    // Stamina regains up to health, so the stamina bars share the health bars' range.
    auto range = [](engine::Slider* bar, float max) {
      if (!bar) return;
      bar->setMinValue(0.0f);
      bar->setMaxValue(max);
    };
    range(FKM->EnemySBar, HealthEnemy);
    range(FKM->EnemyHBar, HealthEnemy);
    range(FKM->StaminaBar, HealthPlayer);
    range(FKM->HealthBar, HealthPlayer);
    FKM->Enemy = enemy;
    // The list is replaced by the one name that belongs to this rig. If the rig's index has no
    // name, the list stays as it was.
    if (i >= 0 && static_cast<std::size_t>(i) < EnemyNames.size())
      FKM->RandomPlayerName = {EnemyNames[static_cast<std::size_t>(i)]};
    FKM->LocalPlayer = player;
  }
  if (enemyRig && EnemyPosition) {
    enemyRig->transform().setPosition(EnemyPosition->position());
    enemyRig->transform().setRotation(EnemyPosition->rotation());
    // The rig has to take the marker's pose before the marker is attached, or moving the rig would
    // carry the marker along. From here on the marker follows the fighter.
    if (enemy) EnemyPosition->setParent(&enemy->transform(), true);
  }
  // The rigs and the director's object are shown last, so what starts on being shown finds its
  // target, figures and names in place.
  show(enemyRig, true);
  show(playerRig, true);
  show(gameSetting, true);
}

// ---------------------------------------------------------------- end screens

std::array<int, 4> GameuiManager::resultRows(const BlowTally* own, const BlowTally* other) {
  const int thrown = own ? own->thrown : 0;
  const int landed = own ? own->landed : 0;
  // Blocks are read from the other side's tally. A missing tally counts as zeros.
  const int guarded = other ? other->blocked : 0;
  // Whole per cent, rounded half up; no blow thrown is 0 %.
  const int accuracy = thrown > 0 ? (200 * landed + thrown) / (2 * thrown) : 0;
  // With 2 of 3 blows landed the last figure is (400 + 3) / 6 = 67; 1 of 8 gives 208 / 16 = 13.
  return {thrown, landed, guarded, accuracy};
}

void GameuiManager::fillResults() {
  auto tallyOf = [](const FKManage* fk, bool player) -> const BlowTally* {
    const engine::GameObject* f = fk ? (player ? fk->LocalPlayer : fk->Enemy) : nullptr;
    return f ? f->getComponent<BlowTally>() : nullptr;
  };
  const BlowTally* player = tallyOf(FKM, true);
  const BlowTally* enemy = tallyOf(FKM, false);
  const std::array<int, 4> mine = resultRows(player, enemy), theirs = resultRows(enemy, player);
  for (std::size_t k = 0; k < 4; ++k) {
    setText(resultPlayer[k], engine::formatInt(mine[k]));
    setText(ResultEnemy[k], engine::formatInt(theirs[k]));
  }
}

void GameuiManager::gameCompleat() {
  show(gameWinPanel, true);
  show(panelResult, true);
  // ShowResult is shared with gameFailed: a repeated call shows the panels again, but the counts
  // are filled in and the rewards saved only once.
  if (ShowResult) return;
  show(Audiance, false);
  ShowResult = true;
  fillResults();
  engine::PrefStore& prefs = world().prefs();
  // The old balance is capped at 1000 below the integer limit before the prize is added, so the
  // sum cannot overflow.
  PrefKeys::kCoins.write(prefs, savedInt(PrefKeys::kCoins, INT32_MIN, INT32_MAX - kWinCoins, false) + kWinCoins);
  // The saved index is advanced rather than i, which is a rig index that opponentRigFor or the
  // fallback in chooseRigs may have made different.
  const int32_t enemy = savedInt(PrefKeys::kEnemy, 0, kLastFighter, false);
  // Opponent 13 leads to 14; after 14 the next is drawn from 0 to 13, so the last one does not
  // come twice in a row.
  PrefKeys::kEnemy.write(prefs, enemy < kLastFighter ? enemy + 1 : world().random().rangeInt(0, kLastFighter));
  PrefKeys::kLevel.write(prefs, savedInt(PrefKeys::kLevel, 0, INT32_MAX - 1, false) + 1);
}

// A loss saves nothing, so the next start reads the same opponent and level again.
void GameuiManager::gameFailed() {
  show(GameFail, true);
  show(panelResult, true);
  if (ShowResult) return;
  ShowResult = true;
  show(Audiance, false);
  fillResults();
}

// ---------------------------------------------------------------- pause and navigation

void GameuiManager::PauseBtnClick() {
  show(GamePause, true);
  show(Audiance, false);
  // Game time stops over whatever scale runs: a knock-out's slow motion goes on after it.
  world().time().paused = true;
}

void GameuiManager::ResumeBtnClick() {
  world().time().paused = false;
  show(GamePause, false);
  show(Audiance, true);
}

void GameuiManager::ClickRestart() {
  // The clock is released and set to normal speed before the delayed call is booked, so neither a
  // pause nor a knock-out's slow motion holds over the wait. The call names its method by string,
  // which must follow any renaming of Restart.
  world().time().paused = false;
  world().time().timeScale = 1.0f;
  show(loadingPanel, true);
  invoke("Restart", kSceneChangeDelay);
}

void GameuiManager::ClickHome() {
  world().time().paused = false;
  world().time().timeScale = 1.0f;
  show(loadingPanel, true);
  invoke("menue", kSceneChangeDelay);
}

void GameuiManager::Restart() { world().scenes().load(world().scenes().activeIndex()); }

void GameuiManager::menue() {
  // A build without the menu scene (the fight alone) goes back into the fight instead of
  // stopping on a scene it does not have.
  if (!world().scenes().hasScene(kMenuScene)) {
    world().log().warning(std::string("no \"") + kMenuScene + "\" scene in this build; the fight starts again");
    // Called directly, without a second delay: on the way from ClickHome the loading panel has
    // already been up for the 4 seconds.
    Restart();
    return;
  }
  world().scenes().load(kMenuScene);
}

}  // namespace game
