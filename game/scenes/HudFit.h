#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {
class Text;
class UIElement;
}  // namespace engine

namespace game {

// Keeps the fight's screens readable on small and portrait windows. A canvas fits its
// 1280x720 reference into the screen, which on a 640x360 or a 400x720 window draws the
// in-fight text 4 to 7 pixels high. Each layer listed here is laid out at a scale of its own
// instead, as a canvas with that leastSize would be (engine::Canvas::readableScale, never
// below the canvas's own scale), and fills the screen, keeping at least leastSize reference
// pixels each way. (One canvas holds both layers so the panels stay over the in-fight screen
// and the focus order spans them.)
//
// The first layer is the in-fight screen: its text is drawn at TextScale times its built size
// and never under kMinTextPixels screen pixels high. Its fighter corners narrow with the
// layer, leaving kMiddleWidth in the middle (clock, level, pause), and each corner's big
// name shrinks to the corner's width, or hides when that would draw it under kMinTextPixels
// (the card below still names the fighter).
//
// Every link is the scene's, not owned; a missing one is skipped. Works from the world's
// screen size (EventSystem::screenSizeOf) each frame. At 1280x720 with TextScale 1 it
// changes nothing the builder made.
class HudFit : public engine::Component {
  ENGINE_COMPONENT(HudFit)
 public:
  static constexpr float kMinTextPixels = 10.0f;
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kCornerWidth = 460.0f;  // reference pixels, at full width
  static constexpr float kCornerMargin = 40.0f;  // from the screen's side, at full width
  static constexpr float kMiddleWidth = 200.0f;

  struct Layer {
    engine::UIElement* element = nullptr;  // a child of the canvas; HudFit sets its layout
    glm::vec2 leastSize{1280.0f, 720.0f};  // reference pixels, above 0
  };
  struct Corner {
    engine::UIElement* group = nullptr;  // at the top corner, on the fighter's side
    bool right = false;
  };
  struct Name {
    engine::Text* label = nullptr;  // unwrapped, in a corner
    float width = kCornerWidth;     // room it has at full width; it gets the corner's share
  };

  std::vector<Layer> Layers;
  std::vector<Corner> Corners;
  std::vector<Name> Names;
  // The in-fight text's size, times what the builder gave it: 1 by default, 0.5 to 2 (a
  // value outside is taken as the nearest end).
  float TextScale = 1.0f;

  // The layout scale of the in-fight layer now (1 before the first frame).
  float fightScale() const { return fightScale_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void fitLayer(engine::UIElement& layer, glm::vec2 screen, float scale, float canvasScale);
  void fitText(float scale, float layerWidth);

  struct Label {
    engine::Text* text;
    float builtSize;
  };
  std::vector<Label> labels_;  // the in-fight layer's, with the sizes they were built with
  struct NameText {
    std::string text;  // a name as last counted, and its glyphs
    std::size_t glyphs = 0;
  };
  std::vector<NameText> nameText_;
  std::vector<float> nameBuilt_;  // each of Names' built size, or -1 when not among labels_
  float sizedScale_ = -1.0f;      // the text scale and floor labels_ were last sized at
  float sizedLeast_ = -1.0f;
  float fightScale_ = 1.0f;
};

}  // namespace game
