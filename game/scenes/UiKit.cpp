/*
 * Builds the game's UI pieces as new objects in the kit's world and returns a reference to each
 * for the caller to adjust. Labels, bars and buttons are placed through the element template,
 * while group and panel stretch over their parent instead. The two kinds of button are composed
 * from several such pieces and bind messages to a target component. The focus order is gathered by
 * focusPanel calls, so those come before addPanelFocus.
 */
#include "game/scenes/UiKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/touch/TouchButtonLook.h"

namespace game {

engine::GameObject& UiKit::canvas(const std::string& name) const {
  engine::GameObject& root = world_.create(name);
  root.addComponent<engine::Canvas>();
  return root;
}

engine::GameObject& UiKit::group(engine::GameObject& parent, const std::string& name) const {
  auto& e = world_.create(name, parent).addComponent<engine::UIElement>();
  e.stretchToParent();
  // The element covers its whole parent, so as a raycast target it would catch presses meant for
  // what lies beneath it.
  e.raycastTarget = false;
  return e.gameObject();
}

engine::Image& UiKit::panel(engine::GameObject& parent, const std::string& name, glm::vec4 colour) const {
  auto& e = world_.create(name, parent).addComponent<engine::Image>();
  e.stretchToParent();
  e.color = colour;
  return e;
}

engine::Text& UiKit::label(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, float fontSize, const std::string& text, engine::TextAlign align) const {
  auto& t = element<engine::Text>(parent, name, anchor, position, size);
  t.fontSize = fontSize;
  t.color = kText;
  t.text = text;
  t.alignment = align;
  t.wrap = false;
  return t;
}

engine::Slider& UiKit::bar(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, glm::vec4 fill, bool mirrored) const {
  auto& s = element<engine::Slider>(parent, name, anchor, position, size);
  // With both flags off the bar only displays; the caller sets its value through the returned
  // slider.
  s.raycastTarget = false;
  s.interactable = false;
  s.color = kBarTrack;
  s.fillColor = fill;
  s.direction = mirrored ? engine::Slider::Direction::RightToLeft : engine::Slider::Direction::LeftToRight;
  return s;
}

engine::Button& UiKit::button(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 position, const std::string& caption, engine::Component& target,
                              const char* message, const engine::MessageArg& arg) const {
  auto& b = element<engine::Button>(parent, name, anchor, position, kButtonSize);
  b.imageName = "rounded";
  b.color = kAccent;
  focusRing(b);
  b.onClick.bind(target, message, arg);
  auto& t = label(b.gameObject(), "Caption", {0.5f, 0.5f}, {0.0f, 0.0f}, kButtonSize, kButtonText, caption);
  // The caption is as large as the button and lies over it, so it must let the pointer through.
  t.raycastTarget = false;
  return b;
}

engine::Image& UiKit::touchButton(engine::GameObject& parent, const std::string& caption, glm::vec2 position,
                                  engine::Component& target, const char* message) const {
  // Anchor and pivot are both the bottom right corner and y runs down, so negative values in
  // position move the button into its parent.
  auto& rim = element<engine::Image>(parent, caption + "Button", {1.0f, 1.0f}, position, {kTouchSize, kTouchSize});
  rim.imageName = "circle";
  rim.color = kTouchRim;
  // The rim shows as the border left around the smaller face: 120 - 2 * 5 gives a face 110 across,
  // 5 in from each edge.
  auto& face = element<engine::Image>(rim.gameObject(), "Face", {0.5f, 0.5f}, {0.0f, 0.0f},
                                      {kTouchSize - 2.0f * kTouchRimWidth, kTouchSize - 2.0f * kTouchRimWidth});
  face.imageName = "circle";
  face.raycastTarget = false;
  auto& look = rim.gameObject().addComponent<TouchButtonLook>();
  look.Face = &face;
  look.NormalColor = kTouchFace;
  look.PressedColor = kTouchPressed;
  // Sets the resting colour directly, so the face is right before any press has reached the look.
  face.color = kTouchFace;
  auto& trigger = rim.gameObject().addComponent<engine::EventTrigger>();
  // Each event goes to both target and look, with 1 for down and 0 for up. Dropping the up pair
  // would leave both without word of the release.
  for (auto [type, down] : {std::pair{engine::EventTriggerType::PointerDown, 1}, {engine::EventTriggerType::PointerUp, 0}}) {
    trigger.on(type).bind(target, message, engine::MessageArg::ofInt(down));
    trigger.on(type).bind(look, "Press", engine::MessageArg::ofInt(down));
  }
  label(rim.gameObject(), "Caption", {0.5f, 0.5f}, {0.0f, 0.0f}, {kTouchSize, 40.0f}, 22.0f, caption).raycastTarget =
      false;
  return rim;
}

void UiKit::focusRing(engine::Selectable& control) {
  control.focusRingColor = kFocusRing;
  control.focusRingWidth = kFocusRingWidth;
  control.focusRingGap = kFocusRingGap;
}

PanelFocus& UiKit::addPanelFocus(engine::GameObject& holder) const {
  PanelFocus& f = holder.addComponent<PanelFocus>();
  f.Panels = focus_;
  return f;
}

}  // namespace game
