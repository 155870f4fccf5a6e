#pragma once

namespace engine {
struct InputBindings;
class World;
}  // namespace engine

namespace game {

struct GameSettings;

// Puts the settings that live in the world's systems into effect: the input's bindings become
// defaults with the settings' remaps (only when they differ, so held controls stay held), and
// the mixer's music, effects and UI buses take their volumes (0 while muted). A world without
// a Mixer only gets its bindings.
void applySettings(engine::World& world, const GameSettings& settings, const engine::InputBindings& defaults);

}  // namespace game
