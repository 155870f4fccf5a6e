#pragma once
#include <deque>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class EventTriggerType {
  PointerDown,   // a pointer went down on the object
  PointerUp,     // that pointer came up, wherever it is now
  PointerClick,  // ... over the same object it went down on
  BeginDrag,     // that pointer moved for the first time since it went down
  Drag,          // ... and each time it moves (after BeginDrag)
  EndDrag,       // it came up after dragging (after PointerUp)
};

// Hands pointer events on its object to listeners. The object needs a UIElement that is a
// raycast target (an Image, often fully transparent, or a bare UIElement), or a child with one:
// hits go to the nearest object up the hierarchy with an EventTrigger or a Selectable. Drag and
// up go to the object the pointer went down on, even after it leaves it. Each finger is its
// own pointer, so two triggers can each hold one at the same time.
//
// A disabled or hidden trigger gets nothing, and a press that began on it still ends quietly.
class EventTrigger : public Component {
  ENGINE_COMPONENT(EventTrigger)
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    UiEvent<const PointerEventData&> callback;
  };
  // Every entry of a type runs, in order. A deque, so references to entries stay valid as
  // more are added.
  std::deque<Entry> triggers;

  // The first entry of this type, added when there is none.
  UiEvent<const PointerEventData&>& on(EventTriggerType type);

  // Runs the entries of type with data, when the trigger is shown and enabled.
  void dispatch(EventTriggerType type, const PointerEventData& data);
};

}  // namespace engine
