#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A push button: a rectangle in color times the tint of its state, optionally through a named
// image. It clicks when a pointer goes down and comes up on it, or on the submit key while it
// has the focus. Its caption is a Text on a child object.
class Button : public Selectable {
  ENGINE_COMPONENT(Button)
 public:
  std::string imageName;  // empty: a plain rectangle
  UiEvent<> onClick;

  // Runs onClick if the button is shown and interactable; returns whether it did.
  bool click();

  void appendDraw(std::vector<UiDrawCommand>& out, const Frame& frame) const override;

 protected:
  void pointerClick(const PointerEventData&) override { click(); }
  void submit() override { click(); }
};

}  // namespace engine
