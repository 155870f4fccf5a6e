#pragma once
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/ui/ScreenRect.h"

namespace engine {

class UIElement;

// Where a text label's lines sit inside its rectangle.
enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// One thing the renderer draws for the UI, in screen pixels (origin top left, y down). The
// list comes back to front (EventSystem::drawList): draw it in order with alpha blending.
//   Quad: fill rect with color, through the named image when image is not empty ("circle",
//         "rounded" or a texture name the renderer knows; unknown names are the renderer's to
//         report), stretched over the rectangle.
//   Text: text in a TrueType font of fontSize pixels, colour color, placed in rect by align;
//         with wrap, lines break at spaces to fit the width, else they run past it. Lines never
//         clip vertically.
// The string views point into the elements' fields: use them before the scene runs again.
struct UiDrawCommand {
  enum class Kind { Quad, Text };
  Kind kind = Kind::Quad;
  ScreenRect rect;
  glm::vec4 color{1.0f};  // RGBA, each in [0, 1]
  std::string_view image;
  std::string_view text;
  float fontSize = 0.0f;  // pixels
  TextAlign align = TextAlign::TopLeft;
  bool wrap = true;
  const UIElement* source = nullptr;  // the element that asked for it
};

}  // namespace engine
