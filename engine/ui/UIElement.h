#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine {

class Canvas;

// A rectangle of the UI, laid out in its parent's rectangle, and the base of every widget
// (Image, Text, Button, Slider). One element per object: children lay out in the rectangle of
// their object's first element. A bare UIElement draws nothing; it groups children or, as a
// raycast target, catches pointer events for an EventTrigger on its object.
//
// Layout, all in the screen's orientation (x right, y down), anchors and pivot as fractions
// 0..1 of a rectangle ((0, 0) top left, (1, 1) bottom right), offsets in reference pixels:
//   anchor span = the part of the parent's rectangle between anchorMin and anchorMax
//   pivot point = the point at pivot inside the anchor span, moved by position
//   rectangle   = (anchor span size + size) around the pivot point, the pivot at fraction pivot
// With anchorMin == anchorMax, size is the plain size; with anchors (0,0)-(1,1) and size 0 the
// element fills its parent. The object's transform local scale (x, y) scales the rectangle
// about the pivot point and everything inside it; its position and rotation are not used (move
// an element with position or setScreenPosition). A negative size component or scale is
// taken as 0 and its magnitude respectively.
//
// The parent rectangle is that of the nearest ancestor object with a UIElement, or the screen
// at the nearest Canvas (objects between without an element pass their parent's rectangle on).
// An element with no Canvas above it is not part of any UI: never shown, never hit.
class UIElement : public Component {
  ENGINE_COMPONENT(UIElement)
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};    // reference pixels, y down
  glm::vec2 size{100.0f, 100.0f};    // reference pixels, added to the anchor span
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA in [0, 1]; what each widget tints
  // Whether pointers can hit this element (hits go to the nearest EventTrigger or Selectable
  // on it or its ancestors up to the canvas, so a label on a button lets the button take it).
  bool raycastTarget = true;
  // While this element is shown, the keyboard and the pad reach only controls inside it: the
  // focus leaves, and neither moves to nor submits, any control outside (a loading screen
  // over a menu). Of several shown, the one created last counts.
  bool modal = false;

  // Anchors at both corners, size 0 and position 0: the element fills its parent.
  void stretchToParent();

  // The object and its ancestors are shown, this component is enabled, and a shown, enabled
  // Canvas owns it.
  bool isShown() const;
  // The canvas this element belongs to; nullptr when none is above it.
  Canvas* canvas() const;

  // The rectangle in screen pixels for the world's current screen size.
  ScreenRect screenRect() const;
  // The pivot point in screen pixels.
  glm::vec2 screenPosition() const;
  // Moves the element (through position) so its pivot point lands on these screen pixels.
  void setScreenPosition(glm::vec2 pixels);

  // A laid-out rectangle and the screen pixels one reference pixel spans inside it (canvas
  // scale times the local scales down to here).
  struct Frame {
    ScreenRect rect;
    glm::vec2 units{1.0f, 1.0f};
  };
  // This element laid out in parent.
  Frame layoutIn(const Frame& parent) const;
  // The frame this element is laid out in (see above).
  Frame parentFrame() const;
  // The frame the children of object lay out in; the screen at scale 1 when no canvas is above.
  static Frame frameOf(const GameObject& object, glm::vec2 screenPixels);

  // Appends what this element draws, laid out as frame, back to front.
  virtual void appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const;

 protected:
  // Appends a quad of this element unless the colour is fully transparent.
  void appendQuad(std::vector<UiDrawCommand>& out, const ScreenRect& rect, glm::vec4 colour, std::string_view image) const;
};

}  // namespace engine
