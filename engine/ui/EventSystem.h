#pragma once
#include <map>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawCommand.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class GameObject;
class Selectable;
class UIElement;

// The UI's engine side: the screen size the canvases scale to, pointer dispatch, the UI focus
// with keyboard and pad navigation, and the draw list. One per world (install), run at
// FramePhase::UiEvents, so handlers run after the physics steps and before the frame steps, on
// the real clock: a paused game still takes clicks.
//
// Pointers: each of this frame's pointer events (Input::pointerEvents, in order) is hit-tested
// against the shown raycast-target elements of the shown canvases, topmost first (higher canvas
// sort order, then later in draw order). A hit goes to its handler: the nearest object, from
// the element's own up to its canvas's, with an enabled EventTrigger or Selectable. Down goes to
// the handler under the pointer; drag and up go to the handler that took the down, wherever the
// pointer is; a click needs the up over that same handler. A cancel (focus lost) is an up
// that never clicks. Every pointer id is tracked on its own. A press on an interactable
// Selectable gives it the focus; a press anywhere else clears it. The mouse (kMousePointerId)
// also highlights the Selectable under it.
//
// Focus: the selected object, or none. Each frame a selection that is hidden is cleared (the
// game refocuses itself). Navigation directions come from the keys Left/A/Pad.DPadLeft,
// Right/D/Pad.DPadRight, Up/W/Pad.DPadUp, Down/S/Pad.DPadDown, or from the axes "Horizontal"
// and "Vertical" past kStickThreshold while no such key is held; a held direction repeats after
// kRepeatDelay, then every kRepeatInterval (real seconds). A direction first goes to the
// selected control (a slider steps along its axis); otherwise the focus moves to the shown,
// interactable, navigable Selectable that lies best in that direction (near and in line, as
// judged from the selected rectangle's edge). Return, Space and Pad.A submit the selected
// control (a button clicks). A direction or submit with nothing selected selects firstSelected.
class EventSystem : public WorldSystem {
 public:
  static constexpr float kStickThreshold = 0.5f;
  static constexpr float kRepeatDelay = 0.4f;     // real seconds
  static constexpr float kRepeatInterval = 0.1f;  // real seconds
  static constexpr glm::vec2 kDefaultScreenSize{1280.0f, 720.0f};

  explicit EventSystem(World& world);
  // The world's event system, added to the world when it has none.
  static EventSystem& install(World& world);
  // The screen size of the world's event system; kDefaultScreenSize when it has none.
  static glm::vec2 screenSizeOf(const World& world);

  // The screen (or window) size in pixels; the platform sets it every frame. Default
  // 1280x720. A size below 1 pixel in either direction (a minimised window) is ignored.
  void setScreenSize(glm::vec2 pixels);
  glm::vec2 screenSize() const { return screen_; }

  // The object navigation starts from when nothing is selected; nullptr for none. Cleared when
  // that object is destroyed.
  GameObject* firstSelected = nullptr;
  // false: keys and axes neither move the focus nor submit (pointers still work).
  bool sendNavigationEvents = true;

  // The object with the UI focus; nullptr when none.
  GameObject* selected() const { return selected_; }
  // Gives the focus to object (nullptr clears it). A destroyed object, or one outside a shown
  // modal element (UIElement::modal), clears it.
  void setSelected(GameObject* object);

  // The topmost shown raycast-target element at these screen pixels; nullptr when none.
  UIElement* raycast(glm::vec2 pixels) const;
  // The object that a press at these pixels would reach (see above); nullptr when none.
  GameObject* handlerAt(glm::vec2 pixels) const;
  // The object the pointer with this id went down on and is still held on; nullptr when none.
  GameObject* pressedBy(int pointerId) const;

  // What to draw for the UI now, back to front (see UiDrawCommand).
  std::vector<UiDrawCommand> drawList() const;

  void onPhase(World& world, FramePhase phase) override;
  bool runsIn(FramePhase phase) const override { return phase == FramePhase::UiEvents; }
  void onObjectDestroyed(World& world, GameObject& object) override;

  // What outlasts a scene, to carry into another world: the screen size, the pointers held
  // down (where they went down and are now; the object each went down on is not carried,
  // being the scene's), the mouse's place, the held navigation direction and its repeat, the
  // navigation switch. The focus is not in it (it rests on the scene's objects).
  struct Snapshot {
    glm::vec2 screen = kDefaultScreenSize;
    struct Pointer {
      int id = 0;
      glm::vec2 pressPosition{0.0f};
      glm::vec2 position{0.0f};
      bool dragging = false;
    };
    std::vector<Pointer> pointers;
    std::optional<glm::vec2> mouse;
    int heldDirection = -1;
    float repeatLeft = 0.0f;
    bool sendNavigationEvents = true;
  };
  Snapshot snapshot() const;
  // Takes over state: the pointers in it are held on nothing.
  void restore(const Snapshot& state);

 private:
  struct PointerState {
    GameObject* press = nullptr;  // the handler that took the down; nullptr: none (or destroyed)
    glm::vec2 pressPosition{0.0f};
    glm::vec2 position{0.0f};
    bool dragging = false;
  };

  UIElement* raycastIn(const std::vector<UiLayoutEntry>& layout, glm::vec2 p) const;
  GameObject* handlerFor(const UIElement* hit) const;
  void deliver(GameObject* handler, EventTriggerType type, const PointerEventData& data);
  void pointerDown(int id, glm::vec2 p);
  void pointerMove(int id, glm::vec2 p);
  void pointerUp(int id, glm::vec2 p);
  void release(int id, glm::vec2 p, bool allowClick);
  void updateVisualStates();
  void navigate();
  int heldDirection() const;
  void moveFocus(glm::vec2 direction);
  void selectFirst();
  // The shown modal element (UIElement::modal) created last; nullptr when none shows.
  GameObject* shownModal() const;
  // Whether the focus may rest on object: no modal element shows, or object is inside it.
  bool reachable(const GameObject* object, const GameObject* modal) const;
  // This phase's layout, taken on first use and kept until the phase ends.
  const std::vector<UiLayoutEntry>& phaseLayout();

  World* world_;
  glm::vec2 screen_ = kDefaultScreenSize;
  GameObject* selected_ = nullptr;
  std::map<int, PointerState> pointers_;
  std::optional<glm::vec2> mouse_;
  Selectable* hovered_ = nullptr;
  std::vector<Selectable*> pressedShown_;
  std::vector<UiLayoutEntry> layout_;  // this phase's layout; empty outside the UI phase
  bool layoutTaken_ = false;           // layout_ holds this phase's layout
  int heldDirection_ = -1;
  float repeatLeft_ = 0.0f;
};

}  // namespace engine
