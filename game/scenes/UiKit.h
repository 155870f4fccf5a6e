#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Messages.h"
#include "engine/ui/Text.h"
#include "game/scenes/PanelFocus.h"

namespace engine {
class Button;
class Component;
class GameObject;
class Image;
class Selectable;
class Slider;
class World;
}  // namespace engine

namespace game {

// The pieces every screen of the game is built from, in the game's one look: groups, panels,
// labels, bars, buttons with their four looks, sliders, round touch buttons, and the focus
// order that lets a keyboard or a pad reach each panel's controls. Positions and sizes are in
// reference-canvas pixels (1280×720); `anchor` is both the element's anchor in its parent and
// its pivot, and `position` moves it from there (y down).
//
// Every call creates objects in the kit's world under the parent given and returns the main
// component; nothing is owned by the kit. Links a control makes (a button's click, a touch
// button's press) name the target component's message, which must be in its class's table.
class UiKit {
 public:
  // Colours of the game's look.
  static constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kAccent{0.85f, 0.12f, 0.1f, 1.0f};   // buttons
  static constexpr glm::vec4 kGold{1.0f, 0.85f, 0.2f, 1.0f};      // titles of a win
  static constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.62f};     // over the fight
  static constexpr glm::vec4 kBackdrop{0.02f, 0.02f, 0.04f, 0.82f};
  static constexpr glm::vec4 kBarTrack{0.05f, 0.05f, 0.07f, 0.75f};
  static constexpr glm::vec2 kButtonSize{220.0f, 56.0f};
  static constexpr float kButtonText = 24.0f;
  // The frame around the control with the keyboard's and pad's focus: gold on every panel,
  // clear of the control's own colours.
  static constexpr glm::vec4 kFocusRing = kGold;
  static constexpr float kFocusRingWidth = 4.0f;
  static constexpr float kFocusRingGap = 4.0f;
  // On-screen buttons: a light rim round a dark face, so the caption reads over the bright
  // canvas and the dark hall alike; the face turns the accent colour under a finger.
  static constexpr float kTouchSize = 120.0f;
  static constexpr float kTouchRimWidth = 5.0f;
  static constexpr glm::vec4 kTouchRim{1.0f, 1.0f, 1.0f, 0.85f};
  static constexpr glm::vec4 kTouchFace{0.04f, 0.04f, 0.06f, 0.78f};
  static constexpr glm::vec4 kTouchPressed{0.85f, 0.12f, 0.1f, 0.95f};

  explicit UiKit(engine::World& world) : world_(world) {}

  engine::World& world() const { return world_; }

  // A component T on a new child, anchored and sized.
  template <class T>
  T& element(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size) const;
  // A root object with a Canvas: the top of a screen.
  engine::GameObject& canvas(const std::string& name) const;
  // An invisible element filling its parent that lets pointers through: groups what shows
  // and hides together.
  engine::GameObject& group(engine::GameObject& parent, const std::string& name) const;
  // A filled rectangle over the whole parent.
  engine::Image& panel(engine::GameObject& parent, const std::string& name, glm::vec4 colour) const;
  // A white, unwrapped line of text.
  engine::Text& label(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, float fontSize, const std::string& text,
                      engine::TextAlign align = engine::TextAlign::Center) const;
  // A read-only bar (a slider nobody drags) filled in fill; mirrored fills from the right.
  engine::Slider& bar(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, glm::vec4 fill, bool mirrored = false) const;
  // A rounded button of kButtonSize with its caption, calling target's message (with arg) on
  // a click. Its four looks (normal, pointer over, pressed, focused) tint the accent colour,
  // and the focused one also wears the focus ring.
  engine::Button& button(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                         const std::string& caption, engine::Component& target, const char* message,
                         const engine::MessageArg& arg = {}) const;
  // A round on-screen button, kTouchSize across, anchored at the bottom right: calls target's
  // message with 1 when a finger goes down on it and with 0 when it lifts, and looks pressed
  // (a TouchButtonLook on the button) in between.
  engine::Image& touchButton(engine::GameObject& parent, const std::string& caption, glm::vec2 position,
                             engine::Component& target, const char* message) const;

  // Gives a control built outside the kit (an interactable slider, say) the kit's gold focus
  // ring, the one its buttons wear.
  static void focusRing(engine::Selectable& control);

  // Focus order: while panel shows, the keyboard and the pad move among its controls, starting
  // at first. Panels are listed bottom to top; the last shown one counts.
  void focusPanel(engine::GameObject& panel, engine::GameObject& first) { focus_.push_back({&panel, &first}); }
  const std::vector<PanelFocus::Panel>& focusOrder() const { return focus_; }
  // A PanelFocus on holder that keeps the focus order listed so far.
  PanelFocus& addPanelFocus(engine::GameObject& holder) const;

 private:
  engine::World& world_;
  std::vector<PanelFocus::Panel> focus_;
};

}  // namespace game

#include "game/scenes/UiKit.inl"
