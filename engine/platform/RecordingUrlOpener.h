#pragma once
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"
#include "engine/platform/UrlPolicy.h"

namespace engine {

// The backend of headless runs and tests: checks each address as the browser backend does,
// opens nothing, and keeps every accepted address in the order asked.
class RecordingUrlOpener : public UrlOpener {
 public:
  explicit RecordingUrlOpener(UrlPolicy policy = {});

  // Refuses what the policy refuses (recording nothing); otherwise records url and returns true.
  bool open(std::string_view url, std::string* error) override;
  // The accepted addresses, oldest first.
  const std::vector<std::string>& opened() const { return opened_; }

  UrlPolicy& policy() { return policy_; }

 private:
  UrlPolicy policy_;
  std::vector<std::string> opened_;
};

}  // namespace engine
