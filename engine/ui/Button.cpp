/*
 * Clicks reach onClick only while the button is interactable; the focus ring is queued after the
 * quad, over it.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
  if (!isInteractableNow()) return false;
  onClick.invoke();
  return true;
}

void Button::appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const {
  appendQuad(out, frame.rect, color * stateTint(), imageName);
  appendFocusRing(out, frame);
}

}  // namespace engine
