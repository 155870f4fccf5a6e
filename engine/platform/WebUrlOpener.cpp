#include "engine/platform/WebUrlOpener.h"

#include <emscripten.h>

namespace engine {

namespace {

// window.open with noopener returns null even when the tab opened, so only a throw (a blocked
// or refused address) counts as failure.
EM_JS(int, ringsideOpenTab, (const char* url), {
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

WebUrlOpener::WebUrlOpener(UrlPolicy policy, std::string servedFolder)
    : policy_(std::move(policy)), servedPrefix_(UrlPolicy::fileUrl(servedFolder) + "/") {}

std::string WebUrlOpener::pageAddress(std::string_view url) const {
  if (url.substr(0, servedPrefix_.size()) == servedPrefix_) return std::string(url.substr(servedPrefix_.size()));
  return std::string(url);
}

bool WebUrlOpener::open(std::string_view url, std::string* error) {
  if (!policy_.check(url, error)) return false;
  if (ringsideOpenTab(pageAddress(url).c_str())) return true;
  if (error) *error = "the browser would not open a tab for " + std::string(url);
  return false;
}

}  // namespace engine
