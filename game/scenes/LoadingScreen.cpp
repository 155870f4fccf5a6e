#include "game/scenes/LoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderEnvironment.h"
#include "game/scenes/UiKit.h"

namespace game {

namespace {
constexpr glm::vec3 kPanel{0.02f, 0.02f, 0.03f};  // the loading panel's colour, wherever it shows
}  // namespace

void LoadingScreen::build(engine::World& world) {
  // The panel's colour is the clear's (taken as linear, shown as its square root): nothing is
  // blended over the whole window for it.
  world.create("LoadingBackground").addComponent<engine::RenderEnvironment>().background = kPanel * kPanel;
  UiKit kit(world);
  engine::GameObject& canvas = kit.canvas("Loading");
  kit.label(canvas, "Loading", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f}, 44.0f, "LOADING...");
}

}  // namespace game
