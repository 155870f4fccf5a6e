/*
 * Colours a button's image by its pressed state, keeping a press that arrives before onStart.
 */
#include "game/touch/TouchButtonLook.h"

#include "engine/ui/Image.h"

namespace game {

void TouchButtonLook::onStart() {
  if (Face && !pressed_) Face->color = NormalColor;
}

void TouchButtonLook::Press(int down) {
  pressed_ = down == 1;
  if (Face) Face->color = pressed_ ? PressedColor : NormalColor;
}

}  // namespace game
