#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Component;

// A scene link a component cannot do without was not made. Every component reports it the
// same way, at its start (never mid-frame): the class, its object, the field and how to fix it,
//   FKManage on "GameSettings" needs LocalPlayer (the player's fighter); the fight scene's
//   setup sets it before showing the director
class MissingLinkError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Throws MissingLinkError for component c: field names the missing link (with what it is, in
// brackets where the name does not say it), fix says who makes it.
[[noreturn]] void missingLink(const Component& c, std::string_view field, std::string_view fix);

// link itself; throws as missingLink when it is null.
template <class T>
T* requireLink(const Component& c, T* link, std::string_view field, std::string_view fix) {
  if (!link) missingLink(c, field, fix);
  return link;
}

}  // namespace engine
