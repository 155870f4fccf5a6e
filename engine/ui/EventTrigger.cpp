#include "engine/ui/EventTrigger.h"

namespace engine {

UiEvent<const PointerEventData&>& EventTrigger::on(EventTriggerType type) {
  for (Entry& e : triggers)
    if (e.eventID == type) return e.callback;
  triggers.push_back({type, {}});
  return triggers.back().callback;
}

void EventTrigger::dispatch(EventTriggerType type, const PointerEventData& data) {
  if (!isActiveAndEnabled()) return;
  // Index loop: a listener may add entries, which run from the next event on.
  const std::size_t n = triggers.size();
  for (std::size_t i = 0; i < n && i < triggers.size(); ++i)
    if (triggers[i].eventID == type) triggers[i].callback.invoke(data);
}

}  // namespace engine
