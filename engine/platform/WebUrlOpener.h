#pragma once
#include <string>

#include "engine/platform/UrlOpener.h"
#include "engine/platform/UrlPolicy.h"

namespace engine {

// The web page's backend (built for the web only): an accepted address opens in a new browser
// tab, never in the game's own. A file:// address inside `servedFolder` (the folder the page's
// data package holds, such as "/assets") names a file the page's server has at the same path
// below the page, so file:///assets/privacy/index.html opens "privacy/index.html" beside it.
// The policy is checked first, as on the desktop.
class WebUrlOpener : public UrlOpener {
 public:
  WebUrlOpener(UrlPolicy policy, std::string servedFolder);

  // False with the reason when the policy refuses the address or the browser blocks the tab.
  bool open(std::string_view url, std::string* error) override;

  // The address the tab is opened at: the page-relative path for a served file, else url.
  std::string pageAddress(std::string_view url) const;

 private:
  UrlPolicy policy_;
  std::string servedPrefix_;  // fileUrl(servedFolder) + "/"
};

}  // namespace engine
