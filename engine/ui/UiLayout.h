#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UIElement.h"

namespace engine {

class Canvas;
class World;

// One shown element, laid out.
struct UiLayoutEntry {
  UIElement* element = nullptr;
  UIElement::Frame frame;
  const Canvas* canvas = nullptr;
};

// Every shown element of every shown, enabled canvas, back to front: canvases in ascending
// sort order (ties: creation order), and inside a canvas depth first, an object before its
// children and children in order, so later entries are drawn over earlier ones. A Canvas lower
// in the hierarchy starts a UI of its own and is not part of its parent's. The pointers stay
// valid until objects are destroyed (the end of the frame, or a scene change).
std::vector<UiLayoutEntry> layoutUi(const World& world, glm::vec2 screenPixels);

}  // namespace engine
