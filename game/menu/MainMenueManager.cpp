/*
 * Runs the main menu from the stored preferences: creation repairs and reads them, then button
 * messages change the fighter, swap panels or start the fight. selectedCrator ties the display
 * together: nextCharator sets it, and the ratings and button colours are redrawn from it, while
 * the opponent label is worked out from the store. Both ways of starting go through playBtn, whose
 * delayed message ends in invokePlay.
 */
#include "game/menu/MainMenueManager.h"

#include <climits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuProgress.h"
#include "game/menu/PrefKeys.h"
#include "game/menu/RosterRatings.h"

namespace game {

namespace {
constexpr int32_t kLastFighter = static_cast<int32_t>(kRosterRatings.size()) - 1;

void show(engine::GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}
}  // namespace

void MainMenueManager::onCreate() {
  engine::PrefStore& prefs = world().prefs();
  // Repair comes before the defaults and the reads, so the fighter index read below is within the
  // roster. It leaves absent keys absent, which lets writeFirstRunDefaults still fill them.
  repairStoredKeys();
  writeFirstRunDefaults(prefs);
  selectedCrator = PrefKeys::kPlayer.read(prefs);
  for (std::size_t i = 0; i < Charators.size(); ++i) show(Charators[i], static_cast<int32_t>(i) == selectedCrator);
  SpecifactionsUpdate();
  showProgress();
  markChosen();
  audio_ = gameObject().getComponent<engine::AudioSource>();
  // Clears the flag clickPratice leaves in the store; playBtn does not write it, so an ordinary
  // fight would otherwise still count as practice.
  PrefKeys::kPratice.write(prefs, 0);
}

void MainMenueManager::repairStoredKeys() {
  engine::PrefStore& prefs = world().prefs();
  engine::Log& log = world().log();
  repairSavedInt(prefs, log, PrefKeys::kLevel.name(), 0, INT32_MAX);
  repairSavedInt(prefs, log, PrefKeys::kCoins.name(), 0, INT32_MAX);
  repairSavedInt(prefs, log, PrefKeys::kPlayer.name(), 0, kLastFighter);
  repairSavedInt(prefs, log, PrefKeys::kEnemy.name(), 0, kLastFighter);
}

void MainMenueManager::showProgress() {
  const engine::PrefStore& prefs = world().prefs();
  if (TotalCoin) TotalCoin->text = engine::formatInt(PrefKeys::kCoins.read(prefs));
  // Widened to 64 bits before adding 1: the repair lets a level of INT32_MAX through, and a 32-bit
  // sum would overflow.
  if (LevelText) LevelText->text = "LEVEL " + engine::formatInt(int64_t{PrefKeys::kLevel.read(prefs)} + 1);
  const int32_t rig = opponentRigFor(PrefKeys::kPlayer.read(prefs), PrefKeys::kEnemy.read(prefs));
  // opponentRigFor never returns a negative, so only the upper end is checked; a rig without a
  // name leaves the label unchanged.
  if (NextOpponent && rig < static_cast<int32_t>(OpponentNames.size()))
    NextOpponent->text = "NEXT: " + OpponentNames[static_cast<std::size_t>(rig)];
}

void MainMenueManager::nextCharator(int player) {
  for (std::size_t i = 0; i < Charators.size(); ++i) {
    if (static_cast<int>(i) == player) {
      selectedCrator = player;
      PrefKeys::kPlayer.write(world().prefs(), player);
      show(Charators[i], true);
      SpecifactionsUpdate();
    } else {
      show(Charators[i], false);
    }
  }
  // The opponent follows the fighter chosen (it is never the player's own rig).
  showProgress();
  markChosen();
  click();
}

void MainMenueManager::markChosen() {
  // The buttons' own colours must be taken before the first tint, as a later copy would record
  // ChosenColour as a button's own. They are taken again only when the number of buttons changes.
  // A null button gets a white entry, which keeps the two lists in step.
  if (buttonColours_.size() != CharatorButtons.size()) {
    buttonColours_.clear();
    for (const engine::Button* b : CharatorButtons) buttonColours_.push_back(b ? b->color : glm::vec4(1.0f));
  }
  for (std::size_t i = 0; i < CharatorButtons.size(); ++i)
    if (engine::Button* b = CharatorButtons[i]) b->color = static_cast<int>(i) == selectedCrator ? ChosenColour : buttonColours_[i];
}

void MainMenueManager::SpecifactionsUpdate() {
  if (selectedCrator >= 0 && selectedCrator <= kLastFighter) {
    const auto& row = kRosterRatings[static_cast<std::size_t>(selectedCrator)];
    for (std::size_t k = 0; k < 4; ++k) {
      if (!Specifacations[k]) continue;
      Specifacations[k]->setValue(row[k]);
      // Read back from the slider, not the row, so the label and the stored rating agree with what
      // the slider holds.
      if (TextSpecifacations[k]) TextSpecifacations[k]->text = engine::formatReal(Specifacations[k]->value());
    }
  }
  for (std::size_t k = 0; k < 4; ++k)
    if (Specifacations[k]) PrefKeys::kSpecifacations[k].write(world().prefs(), Specifacations[k]->value());
}

void MainMenueManager::click() {
  if (audio_ && btnClick) audio_->playOneShot(*btnClick, 1.0f);
}

void MainMenueManager::clickP() {
  show(MainPanel, false);
  show(CharatorSelectionPanel, true);
  click();
  show(cameraMain, false);
  show(CameraCrator, true);
}

void MainMenueManager::backCharator() {
  show(MainPanel, true);
  show(CharatorSelectionPanel, false);
  click();
  show(cameraMain, true);
  show(CameraCrator, false);
}

void MainMenueManager::playBtn() {
  show(loadingPanel, true);
  // The message goes by name, so this text must match the invokePlay entry in kMessages.
  invoke("invokePlay", kPlayDelay);
}

void MainMenueManager::invokePlay() {
  world().time().timeScale = 1.0f;
  if (Loader && PlaySceneIndex >= 0) {
    Loader->OpenScene(PlaySceneIndex);
    return;
  }
  world().scenes().load(kPlayScene);
}

void MainMenueManager::clickPratice() {
  click();
  PrefKeys::kPratice.write(world().prefs(), 1);
  playBtn();
}

void MainMenueManager::clickPrivacyBtn() {
  show(privacypanl, true);
  click();
}

void MainMenueManager::clickPrivacy() {
  if (Loader)
    Loader->OpenURL(PolicyAddress);
  else
    world().log().warning("MainMenueManager: no loader to open " + PolicyAddress);
  click();
}

}  // namespace game
