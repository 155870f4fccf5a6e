/*
 * Derives the input bindings and bus volumes from the settings and hands them to the world. Each
 * call starts again from defaults, so it can be repeated after a change.
 */
#include "game/settings/ApplySettings.h"

#include "engine/audio/Mixer.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "game/settings/ControlSlot.h"
#include "game/settings/GameSettings.h"

namespace game {

void applySettings(engine::World& world, const GameSettings& settings, const engine::InputBindings& defaults) {
  engine::InputBindings bindings = bindingsInEffect(defaults, settings);
  if (!(world.input().bindings() == bindings)) world.input().setBindings(std::move(bindings));
  if (auto* mixer = world.system<engine::Mixer>()) {
    // Muting leaves the stored volume alone: 0.8 gives 0 while muted and 0.8 again afterwards.
    auto level = [](const GameSettings::Bus& b) { return b.muted ? 0.0f : b.volume; };
    mixer->setBusVolume(engine::AudioBus::Music, level(settings.music));
    mixer->setBusVolume(engine::AudioBus::Sfx, level(settings.effects));
    mixer->setBusVolume(engine::AudioBus::Ui, level(settings.ui));
  }
}

}  // namespace game
