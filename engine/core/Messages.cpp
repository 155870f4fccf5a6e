/*
 * Looks messages up by name with a linear scan, so the first of two entries sharing a name wins,
 * and accepts answers false for an unknown name before takes compares argument kinds.
 */
#include "engine/core/Messages.h"

namespace engine {

std::string_view argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Float: return "float";
    case ArgKind::Int: return "int";
    case ArgKind::String: return "string";
    case ArgKind::FloatPair: return "two floats";
  }
  return "none";
}

const MessageEntry* MessageTable::find(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

bool MessageTable::accepts(std::string_view name, ArgKind given) const {
  const MessageEntry* e = find(name);
  return e && takes(*e, given);
}

}  // namespace engine
