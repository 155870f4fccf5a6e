#include "game/scenes/LoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/scenes/UiKit.h"

namespace game {

namespace {
constexpr glm::vec4 kPanel{0.02f, 0.02f, 0.03f, 1.0f};  // the loading panel's, wherever it shows
}  // namespace

void LoadingScreen::build(engine::World& world) {
  UiKit kit(world);
  engine::GameObject& canvas = kit.canvas("Loading");
  engine::Image& panel = kit.panel(canvas, "LoadingPanel", kPanel);
  kit.label(panel.gameObject(), "Loading", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f}, 44.0f, "LOADING...");
}

}  // namespace game
