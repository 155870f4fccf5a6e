/*
 * Turns an image into one quad covering its laid-out rectangle.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const {
  appendQuad(out, frame.rect, color, imageName);
}

}  // namespace engine
