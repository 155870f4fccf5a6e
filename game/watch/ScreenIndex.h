#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/ScreenRect.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// What a runner reads of the screen up every frame, without walking every object each time:
// the scene's panels (objects whose name ends in "Panel") and the controls a press can reach
// (an object with a UIElement and a Selectable or an EventTrigger). A system of the world it
// is installed on; the lists are made again on the first look after a scene load, an object
// made (the world's object count grew) or one destroyed (the lists are dropped at once, so
// nothing here ever points at a dead object).
class ScreenIndex : public engine::WorldSystem {
 public:
  // The world's index, added when it has none.
  static ScreenIndex& install(engine::World& world);

  // The name of the shown panel made last, other than skip; "" when none shows.
  std::string_view topPanel(std::string_view skip = {});
  // The shown panel of that name; nullptr when it is hidden or there is none.
  const engine::GameObject* shownPanel(std::string_view name);
  // The screen rectangles of the controls that would take a press now, in creation order.
  std::vector<engine::ScreenRect> liveControls();

  void onPhase(engine::World&, engine::FramePhase) override {}
  void onObjectDestroyed(engine::World& world, engine::GameObject& object) override;
  void onSceneLoad(engine::World&, int, const std::string&) override { stale_ = true; }

 private:
  explicit ScreenIndex(engine::World& world) : world_(&world) {}
  void refresh();

  engine::World* world_;
  std::vector<engine::GameObject*> panels_;
  std::vector<engine::GameObject*> controls_;
  std::size_t objectCount_ = 0;
  bool stale_ = true;
};

}  // namespace game
