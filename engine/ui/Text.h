#pragma once
#include <string>

#include "engine/ui/UIElement.h"

namespace engine {

// A text label, drawn by the renderer in its TrueType font. Labels take no pointer events by
// default (raycastTarget false), so a label over a button leaves the press to the button.
class Text : public UIElement {
  ENGINE_COMPONENT(Text)
 public:
  Text();

  std::string text;          // UTF-8; "\n" starts a new line; empty draws nothing
  float fontSize = 14.0f;    // reference pixels (height of a line), scaled like the layout
  TextAlign alignment = TextAlign::TopLeft;
  // true: lines break at spaces to stay inside the rectangle's width; false: they run past it.
  bool wrap = true;

  void appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const override;
};

}  // namespace engine
