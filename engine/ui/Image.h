#pragma once
#include <string>

#include "engine/ui/UIElement.h"

namespace engine {

// A filled rectangle in color (a panel, a bar, a joystick knob), optionally through a named
// image that the renderer resolves ("circle", "rounded" or a texture name). Fully transparent
// images draw nothing but still catch pointers when raycastTarget is set.
class Image : public UIElement {
  ENGINE_COMPONENT(Image)
 public:
  std::string imageName;  // empty: a plain rectangle

  void appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const override;
};

}  // namespace engine
