#include "engine/ui/Image.h"

namespace engine {

void Image::appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const {
  if (color.w <= 0.0f) return;
  UiDrawCommand c;
  c.kind = UiDrawCommand::Kind::Quad;
  c.rect = frame.rect;
  c.color = color;
  c.image = imageName;
  c.source = this;
  out.push_back(c);
}

}  // namespace engine
