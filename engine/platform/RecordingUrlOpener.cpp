/*
 * Puts each address through the policy first, so the list holds only accepted ones, repeats
 * included.
 */
#include "engine/platform/RecordingUrlOpener.h"

namespace engine {

RecordingUrlOpener::RecordingUrlOpener(UrlPolicy policy) : policy_(std::move(policy)) {}

bool RecordingUrlOpener::open(std::string_view url, std::string* error) {
  if (!policy_.check(url, error)) return false;
  opened_.emplace_back(url);
  return true;
}

}  // namespace engine
