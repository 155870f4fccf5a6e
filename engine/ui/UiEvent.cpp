/*
 * Out-of-line helpers for the UiEvent template, whose header only forward declares Component and
 * World. bind calls checkBinding first, then records the target's world and object id; invoke asks
 * objectAlive before send, because the stored target pointer may dangle by then.
 */
#include "engine/ui/UiEvent.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::uidetail {

void checkBinding(const Component& target, std::string_view message, const MessageArg& arg) {
  const std::string cls(target.typeName());
  const MessageTable* table = target.messages();
  // A class with no table fails like one whose table lacks the message, so table and entry are
  // both non-null after the first throw.
  const MessageEntry* entry = table ? table->find(message) : nullptr;
  if (!entry)
    throw std::invalid_argument("cannot bind a UI event to " + cls + " \"" + std::string(message) + "\": " + cls +
                                " has no such message; add it to " + cls + "::kMessages");
  if (!table->accepts(message, arg.kind))
    throw std::invalid_argument("cannot bind a UI event to " + cls + " \"" + std::string(message) + "\" with a " +
                                std::string(argKindName(arg.kind)) + " argument: it takes " +
                                std::string(argKindName(entry->kind)));
}

uint64_t objectIdOf(const Component& target) { return target.gameObject().id(); }
World& worldOf(const Component& target) { return target.world(); }

// Takes the id, not the component, so nothing freed is read; the world itself must still exist.
bool objectAlive(const World& world, uint64_t objectId) {
  // Ids are never reused, so this cannot mistake a new object for the bound one; a scan is cheap
  // next to how rarely a control fires.
  for (GameObject* o : world.objects())
    if (o->id() == objectId) return !o->isDestroyed();
  return false;
}

void send(Component& target, const std::string& message, const MessageArg& arg) { target.sendMessage(message, arg); }

}  // namespace engine::uidetail
