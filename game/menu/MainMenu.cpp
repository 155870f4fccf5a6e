/*
 * Starts one background scene load, shows its progress and blocks web addresses and quitting
 * meanwhile. OpenScene checks the index and swaps the panels, then hands over to the
 * LoadAsynchronously routine, which advances once a frame and sets Loading, the flag the other
 * methods test.
 */
#include "game/menu/MainMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
// The load's progress rests here until the scene is activated.
constexpr float kReadyProgress = 0.9f;
}  // namespace

void MainMenu::OpenScene(int SceneIndex) {
  // Checked before anything is hidden: a bad index must leave the menu usable.
  if (!world().scenes().hasScene(SceneIndex)) {
    world().log().error("MainMenu: no scene has build index " + engine::formatInt(SceneIndex) +
                        "; the menu stays as it is");
    return;
  }
  if (loadingSign) loadingSign->setActive(true);
  if (Menu) Menu->setActive(false);
  if (!Loading) startRoutine(LoadAsynchronously(SceneIndex));
}

engine::Routine MainMenu::LoadAsynchronously(int sceneIndex) {
  world().time().timeScale = 1.0f;
  auto load = world().scenes().loadAsync(sceneIndex);
  if (!load) co_return;
  load->allowSceneActivation = true;
  while (!load->done()) {
    // Progress 0.45 gives 0.45 / 0.9 = 0.5, shown as 50%; the clamp holds anything above 0.9 at
    // 100%.
    const float p = std::clamp(load->progress() / kReadyProgress, 0.0f, 1.0f);
    if (LoadingText) LoadingText->text = "Loading " + engine::formatInt(std::lround(p * 100.0f)) + "%";
    Loading = true;
    co_await engine::nextFrame();
  }
}

void MainMenu::OpenURL(const std::string& URL) {
  if (Loading) return;
  // Stays as the logged reason when Opener is null; otherwise open is given the string to fill in.
  std::string error = "no URL opener";
  if (Opener && Opener->open(URL, &error)) return;
  world().log().warning("MainMenu: could not open " + URL + ": " + error);
  if (AddressText) AddressText->text = URL;
}

void MainMenu::QuitGame() {
  if (!Loading) world().requestQuit();
}

}  // namespace game
