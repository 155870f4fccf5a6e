#pragma once
#include <glm/vec2.hpp>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/SelectableColors.h"
#include "engine/ui/UIElement.h"

namespace engine {

// A control that pointers press and that the UI focus can rest on (Button, Slider). The
// EventSystem keeps its pressed, hovered and selected flags and calls its hooks; a control that
// is not interactable still catches pointers (nothing under it gets them) but reacts to
// nothing, and navigation skips it.
class Selectable : public UIElement {
  ENGINE_COMPONENT(Selectable)
 public:
  bool interactable = true;
  // Whether keyboard and pad navigation can move the focus here.
  bool navigable = true;
  SelectableColors colors;
  // While the control has the UI focus, a frame focusRingWidth reference pixels wide in
  // focusRingColor is drawn around it, focusRingGap reference pixels outside its rectangle,
  // so the focus shows whatever the control's colours. Width 0 or less draws none.
  glm::vec4 focusRingColor{1.0f, 1.0f, 1.0f, 1.0f};
  float focusRingWidth = 3.0f;
  float focusRingGap = 3.0f;

  SelectionState state() const;
  glm::vec4 stateTint() const { return colors.forState(state()); }
  bool isPressed() const { return pressed_; }
  bool isHovered() const { return hovered_; }
  bool hasFocus() const { return selected_; }
  // Shown and interactable: it would react to a press now.
  bool isInteractableNow() const { return interactable && isShown(); }

 protected:
  friend class EventSystem;
  // Called by the EventSystem only while isInteractableNow(). Positions in screen pixels.
  virtual void pointerDown(const PointerEventData&) {}
  virtual void drag(const PointerEventData&) {}
  virtual void pointerUp(const PointerEventData&) {}
  // Up over the same control the pointer went down on.
  virtual void pointerClick(const PointerEventData&) {}
  // The submit key while this control has the focus.
  virtual void submit() {}
  // A navigation direction (unit screen vector, y down) while this control has the focus;
  // returns true when the control used it, so the focus stays.
  virtual bool moveWithin(glm::vec2) { return false; }
  // Appends the focus ring around frame's rectangle while the control has the focus.
  void appendFocusRing(std::vector<UiDrawCommand>& out, const Frame& frame) const;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  bool selected_ = false;
};

}  // namespace engine
