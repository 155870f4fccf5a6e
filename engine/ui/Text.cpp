#include "engine/ui/Text.h"

namespace engine {

Text::Text() {
  color = {0.196f, 0.196f, 0.196f, 1.0f};
  raycastTarget = false;
}

void Text::appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const {
  if (text.empty() || color.w <= 0.0f || !(fontSize > 0.0f)) return;
  UiDrawCommand c;
  c.kind = UiDrawCommand::Kind::Text;
  c.rect = frame.rect;
  c.color = color;
  c.text = text;
  // Text scales with the vertical layout scale, so a label keeps its lines in its rectangle.
  c.fontSize = fontSize * frame.units.y;
  c.align = alignment;
  c.wrap = wrap;
  c.source = this;
  out.push_back(c);
}

}  // namespace engine
