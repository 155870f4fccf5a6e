#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class Canvas;
class Text;
class UIElement;
}  // namespace engine

namespace game {

// Keeps the main menu's screens readable on small and portrait windows. The menu's canvas is
// given kLeastRoom as its leastSize (engine::Canvas), so a portrait window draws it larger and
// lays it out in a room narrower than the 1280 reference. While the room is that narrow, every
// element listed in Narrow takes its narrow place (the screens stacked into one column); once
// it is wide again each goes back to the place it was built with. Every label of the canvas is
// drawn at least kMinTextPixels screen pixels high whatever the room (on a 640x360 window the
// wide layout stays, its smaller text raised). Each camera listed in NarrowShots takes its narrow
// shot with the narrow places, and its built placement and field of view with the wide ones, so
// that what a menu shows of the hall stays clear of the stacked screens.
//
// Sits on the menu's canvas object; the elements are the scene's, not owned, and a missing one
// is skipped. Works from the world's screen size (EventSystem::screenSizeOf) each frame. At
// 1280x720 it changes nothing the builder made.
class MenuFit : public engine::Component {
  ENGINE_COMPONENT(MenuFit)
 public:
  static constexpr float kMinTextPixels = 10.0f;
  static constexpr glm::vec2 kLeastRoom{560.0f, 720.0f};  // reference pixels

  // Where an element goes in a narrow room: its anchor (and pivot), position and size in
  // reference pixels as UiKit places them, and for a label its font size (0 keeps the built
  // one).
  struct Place {
    engine::UIElement* element = nullptr;
    glm::vec2 anchor{0.0f, 0.0f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{0.0f, 0.0f};
    float fontSize = 0.0f;
  };
  std::vector<Place> Narrow;

  // Records element's narrow place (a builder's shorthand for adding to Narrow).
  void narrow(engine::UIElement& element, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize = 0.0f) {
    Narrow.push_back({&element, anchor, position, size, fontSize});
  }

  // Where a camera stands in a narrow room, the point it looks at (world metres, up kept
  // upright), its vertical field of view in degrees and its keepWidthDownTo (engine::Camera).
  struct Shot {
    engine::Camera* camera = nullptr;
    glm::vec3 position{0.0f};
    glm::vec3 lookAt{0.0f, 0.0f, -1.0f};
    float fieldOfView = 60.0f;
    float keepWidthDownTo = 0.0f;
  };
  std::vector<Shot> NarrowShots;

  // Whether the narrow places are in use now (false before the first frame).
  bool isNarrow() const { return narrow_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void apply(bool narrow);

  std::vector<Place> wide_;  // Narrow's elements as built
  struct Placement {
    engine::Camera* camera;
    glm::vec3 position;
    glm::quat rotation;
    float fieldOfView;
    float keepWidthDownTo;
  };
  std::vector<Placement> wideShots_;  // NarrowShots' cameras as built
  struct Label {
    engine::Text* text;
    float builtSize;
  };
  std::vector<Label> labels_;
  bool narrow_ = false;
};

}  // namespace game
