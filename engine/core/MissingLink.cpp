/*
 * Composes the error text from the component's type name, its object's name and the caller's two
 * phrases, then throws.
 */
#include "engine/core/MissingLink.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

void missingLink(const Component& c, std::string_view field, std::string_view fix) {
  throw MissingLinkError(std::string(c.typeName()) + " on \"" + c.gameObject().name() + "\" needs " + std::string(field) +
                         "; " + std::string(fix));
}

}  // namespace engine
