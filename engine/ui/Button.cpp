#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
  if (!isInteractableNow()) return false;
  onClick.invoke();
  return true;
}

void Button::appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const {
  const glm::vec4 c = color * stateTint();
  if (c.w <= 0.0f) return;
  UiDrawCommand cmd;
  cmd.kind = UiDrawCommand::Kind::Quad;
  cmd.rect = frame.rect;
  cmd.color = c;
  cmd.image = imageName;
  cmd.source = this;
  out.push_back(cmd);
}

}  // namespace engine
