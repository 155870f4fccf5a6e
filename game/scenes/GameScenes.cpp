/*
 * Registers the consent, menu and fight scenes on the world, and turns a scene's name or number,
 * given as text, into its build index. The program's settings are split into one bundle per scene.
 * The consent bundle is copied into its builder, while the fight's is put together again at each
 * build from fixed values and the settings store.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ambience/UseOfCrashListner.h"
#include "game/content/FighterContent.h"
#include "game/scenes/ConsentScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/sound/ArenaSounds.h"
#include "game/settings/SettingsStore.h"
#include "game/sound/SoundBank.h"

namespace game {

void addGameScenes(engine::World& world, const FighterContent& content, const GameSceneSettings& settings) {
  const ConsentSettings consent{settings.urls, settings.policyAddress};
  world.scenes().add(ConsentScene::kBuildIndex, ConsentScene::kName, [consent](engine::World& w) {
    // The hookup is kept across loads, so a return to this screen finds it still there.
    if (!w.findObjectOfType<UseOfCrashListner>()) {
      engine::GameObject& hookup = w.create("CrashListener");
      hookup.addComponent<UseOfCrashListner>();
    }
    ConsentScene::build(w, consent);
  });

  MainMenuSettings menu;
  menu.click = &content.sounds().clip(arena_sounds::kClick);
  menu.urls = settings.urls;
  menu.policyAddress = settings.policyAddress;
  menu.arenaSeed = settings.arenaSeed;
  menu.settings = settings.settings;
  menu.defaultBindings = settings.defaultBindings;
  MainMenuScene::add(world, content, menu);

  GamePlaySettings fight;
  fight.computerBoxesForPlayer = settings.computerBoxesForPlayer;
  fight.arenaSeed = settings.arenaSeed;
  fight.offerWatchAgain = settings.offerWatchAgain;
  const SettingsStore* store = settings.settings;
  const bool forceTouch = settings.forceTouch;
  GamePlayScene::addLive(
      world, content,
      [fight, store, forceTouch] {
        // Starting from a copy of the fixed values keeps the crowd seed, autoplay and the
        // watch-again offer the same in every fight. Without a store the other fields keep the
        // GamePlaySettings defaults.
        GamePlaySettings now = fight;
        if (store) {
          const GameSettings& s = store->settings();
          now.play = s.play;
          now.cameraShake = s.cameraShake;
          now.hitFlashes = s.hitFlashes;
          now.largeHudText = s.largeHudText;
        }
        // Has to come after the store's values, since copying play replaces the control scheme
        // too.
        if (forceTouch) now.play.controls = ControlSetUp::Mobile;
        return now;
      },
      settings.onFight);
}

std::optional<int> gameSceneIndex(std::string_view nameOrIndex) {
  const std::string_view names[] = {ConsentScene::kName, MainMenuScene::kName, GamePlayScene::kName};
  const int indices[] = {ConsentScene::kBuildIndex, MainMenuScene::kBuildIndex, GamePlayScene::kBuildIndex};
  // Both arrays are read with the same k, so their order must match. Text is compared whole: "2"
  // gives 2, but "02" gives nullopt.
  for (int k = 0; k < 3; ++k)
    if (nameOrIndex == names[k] || nameOrIndex == std::to_string(indices[k])) return indices[k];
  return std::nullopt;
}

}  // namespace game
