/*
 * Assembles a world for running the whole game headless: log, bindings, saved progress, event
 * system, mixer, and last the game's scenes. It loads no scene; the caller does that.
 */
#include "game/watch/GameWorld.h"

#include "engine/audio/Mixer.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlPolicy.h"
#include "engine/ui/EventSystem.h"

namespace game {

std::unique_ptr<engine::World> makeGameWorld(const FighterContent& content, const engine::InputBindings& bindings,
                                             GameWorldSettings settings, engine::RecordingUrlOpener& urls) {
  auto world = std::make_unique<engine::World>(settings.worldSeed);
  engine::World& w = *world;
  // The log file comes first, so that a bad progress file is reported in it too.
  if (settings.logToFile) w.log().openDefaultFile();
  w.input().setBindings(bindings);
  if (!settings.dataDir.empty()) w.prefs().open(settings.dataDir);
  engine::EventSystem::install(w);
  w.addSystem(std::make_unique<engine::Mixer>(w));
  // settings is this function's own copy, so the caller's stays unchanged. Both scene fields must
  // be filled in before addGameScenes receives them below.
  settings.scenes.urls = &urls;
  if (!settings.policyFile.empty()) {
    urls.policy().allowFile(settings.policyFile);
    settings.scenes.policyAddress = engine::UrlPolicy::fileUrl(settings.policyFile);
  }
  addGameScenes(w, content, settings.scenes);
  return world;
}

}  // namespace game
