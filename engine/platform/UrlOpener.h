#pragma once
#include <string>
#include <string_view>

namespace engine {

// Opens an address in the user's web browser. Backends: SystemUrlOpener (the browser, through
// xdg-open) and RecordingUrlOpener (opens nothing, keeps what it was asked; headless runs and
// tests). Both accept the same addresses (UrlPolicy).
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens url, or returns false with the reason in *error (when error is not null): a refused
  // address names the rule it breaks; a failed start names what failed. Never waits for the
  // browser. The caller logs the reason and can show the address as text instead.
  virtual bool open(std::string_view url, std::string* error) = 0;
};

}  // namespace engine
