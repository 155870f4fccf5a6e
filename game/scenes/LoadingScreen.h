#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

// The screen every wait of the game shows ("LOADING..." on the dark panel, as the consent
// screen, the menu and the fight show it), alone in a world of its own: the window presents
// it while the first world it runs is still being made.
struct LoadingScreen {
  // Builds the screen into world: its colour behind a canvas with the one label.
  static void build(engine::World& world);
};

}  // namespace game
