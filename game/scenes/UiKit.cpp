#include "game/scenes/UiKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

engine::GameObject& UiKit::canvas(const std::string& name) const {
  engine::GameObject& root = world_.create(name);
  root.addComponent<engine::Canvas>();
  return root;
}

engine::GameObject& UiKit::group(engine::GameObject& parent, const std::string& name) const {
  auto& e = world_.create(name, parent).addComponent<engine::UIElement>();
  e.stretchToParent();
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
  b.focusRingColor = kFocusRing;
  b.focusRingWidth = kFocusRingWidth;
  b.focusRingGap = kFocusRingGap;
  b.onClick.bind(target, message, arg);
  auto& t = label(b.gameObject(), "Caption", {0.5f, 0.5f}, {0.0f, 0.0f}, kButtonSize, kButtonText, caption);
  t.raycastTarget = false;
  return b;
}

engine::Image& UiKit::touchButton(engine::GameObject& parent, const std::string& caption, glm::vec2 position,
                                  engine::Component& target, const char* message) const {
  auto& img = element<engine::Image>(parent, caption + "Button", {1.0f, 1.0f}, position, {120.0f, 120.0f});
  img.imageName = "circle";
  img.color = {1.0f, 1.0f, 1.0f, 0.28f};
  auto& trigger = img.gameObject().addComponent<engine::EventTrigger>();
  trigger.on(engine::EventTriggerType::PointerDown).bind(target, message, engine::MessageArg::ofInt(1));
  trigger.on(engine::EventTriggerType::PointerUp).bind(target, message, engine::MessageArg::ofInt(0));
  label(img.gameObject(), "Caption", {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 40.0f}, 22.0f, caption).raycastTarget = false;
  return img;
}

PanelFocus& UiKit::addPanelFocus(engine::GameObject& holder) const {
  PanelFocus& f = holder.addComponent<PanelFocus>();
  f.Panels = focus_;
  return f;
}

}  // namespace game
