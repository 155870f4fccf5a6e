/*
 * Turns a component's requests into calls on its world, which holds the delayed calls and
 * routines. Message names are resolved through the class's own table first, so what reaches the
 * world is a table entry, not a string. sendMessage bypasses the world and calls the entry at
 * once.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Being called is how a missing override is discovered, so the flag is set only after the first
// call; steppedDirty_ tells the world that something changed.
void Component::onFrame() {
  noFrameStep_ = true;
  world().steppedDirty_ = true;
}

void Component::onPhysicsStep() {
  noPhysicsStep_ = true;
  world().steppedDirty_ = true;
}

void Component::invoke(std::string_view message, float delaySeconds) {
  const MessageTable* table = messages();
  const MessageEntry* entry = table ? table->find(message) : nullptr;
  // Checked at the request, so a wrong name fails at the caller, not when the call falls due.
  if (!entry)
    throw std::invalid_argument(std::string(typeName()) + " has no message \"" + std::string(message) +
                                "\" to call later; add it to " + std::string(typeName()) + "::kMessages");
  if (entry->kind != ArgKind::None)
    throw std::invalid_argument(std::string(typeName()) + "::" + std::string(message) + " takes an argument (" +
                                std::string(argKindName(entry->kind)) +
                                ") and a delayed call passes none; call a method without parameters");
  world().addDelayed(*this, *entry, delaySeconds);
}

void Component::cancelInvoke(std::string_view message) { world().cancelDelayed(*this, message, false); }
void Component::cancelInvoke() { world().cancelDelayed(*this, {}, true); }
bool Component::isInvoking(std::string_view message) const { return world().hasDelayed(*this, message); }

uint64_t Component::startRoutine(Routine routine) { return world().addRoutine(*this, std::move(routine)); }
void Component::stopRoutine(uint64_t id) { world().stopRoutine(*this, id, false); }
// Id 0 names no routine, since startRoutine returns it for a refusal; the true selects all.
void Component::stopRoutines() { world().stopRoutine(*this, 0, true); }

bool Component::sendMessage(std::string_view message, const MessageArg& arg) {
  const MessageTable* table = messages();
  const MessageEntry* entry = table ? table->find(message) : nullptr;
  // Unlike invoke, a mismatch is an ordinary answer here, not an exception.
  if (!entry || !MessageTable::takes(*entry, arg.kind)) return false;
  entry->call(*this, arg);
  return true;
}

}  // namespace engine
