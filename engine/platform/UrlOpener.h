#pragma once
#include <string>
#include <string_view>

namespace engine {

// Opens a web address in the user's browser through xdg-open, started with an argument
// vector (the address never passes through a shell). Returns false, with the reason in
// *error when given, for an address that is not http(s), or when xdg-open cannot be started.
// Does not wait for the browser.
bool openUrl(std::string_view url, std::string* error = nullptr);

}  // namespace engine
