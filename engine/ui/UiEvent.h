#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Messages.h"

namespace engine {

class Component;
class World;

namespace uidetail {
// Throws std::invalid_argument naming target's class and the message when the class does not
// accept message with an argument of arg's kind.
void checkBinding(const Component& target, std::string_view message, const MessageArg& arg);
// The id of target's object (ids are never reused, so a stale binding can be recognised).
uint64_t objectIdOf(const Component& target);
World& worldOf(const Component& target);
// True while the object with this id lives in world (not destroyed).
bool objectAlive(const World& world, uint64_t objectId);
void send(Component& target, const std::string& message, const MessageArg& arg);
}  // namespace uidetail

// The listeners of one UI event (a click, a pointer down, a value change). A listener is a C++
// function, or a binding of a component's message by name with a fixed argument, sent through
// Component::sendMessage the way a scene wires a control to "PunchFunc" with 1.
//
// Listeners run in the order added. A binding whose target's object has been destroyed is
// skipped (and dropped) instead of reaching freed memory; a C++ function must not capture
// anything that dies before the event's owner.
template <class... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;

  void addListener(Callback callback) {
    if (callback) listeners_.push_back({std::move(callback), nullptr, 0, nullptr, {}, {}});
  }

  // Binds target's message with the fixed argument arg (none by default). The event's own
  // arguments are not passed on. Throws std::invalid_argument naming the class and the message
  // when target's class does not accept that message with that kind of argument.
  void bind(Component& target, std::string_view message, MessageArg arg = {}) {
    uidetail::checkBinding(target, message, arg);
    listeners_.push_back(
        {{}, &uidetail::worldOf(target), uidetail::objectIdOf(target), &target, std::string(message), std::move(arg)});
  }

  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener. Listeners added or removed by a listener take effect from the next
  // call on.
  void invoke(Args... args) {
    std::vector<Listener> snapshot = listeners_;
    bool dropped = false;
    for (Listener& l : snapshot) {
      if (l.callback) {
        l.callback(args...);
      } else if (uidetail::objectAlive(*l.world, l.objectId)) {
        uidetail::send(*l.target, l.message, l.arg);
      } else {
        dropped = true;
      }
    }
    if (dropped)
      std::erase_if(listeners_,
                    [](const Listener& l) { return !l.callback && !uidetail::objectAlive(*l.world, l.objectId); });
  }

 private:
  struct Listener {
    Callback callback;
    World* world;
    uint64_t objectId;
    Component* target;
    std::string message;
    MessageArg arg;
  };
  std::vector<Listener> listeners_;
};

}  // namespace engine
