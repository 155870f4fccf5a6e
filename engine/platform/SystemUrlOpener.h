#pragma once
#include <memory>
#include <string>

#include "engine/platform/UrlOpener.h"
#include "engine/platform/UrlPolicy.h"

namespace engine {

// The browser backend: each accepted address goes to `program` (default "xdg-open", found on
// PATH) as its one argument, started by posix_spawnp with an argument vector; the address
// never passes through a shell. The child is reaped off the frame thread, so a slow browser
// start never stalls a frame and no zombie is left behind.
class SystemUrlOpener : public UrlOpener {
 public:
  explicit SystemUrlOpener(UrlPolicy policy = {}, std::string program = "xdg-open");
  ~SystemUrlOpener() override;

  // Refuses what the policy refuses; fails when the program cannot be started (the reason
  // names it). True once the program has started: what it does with the address is the
  // browser's concern.
  bool open(std::string_view url, std::string* error) override;

  // Blocks until every program started so far has exited (tests and an orderly shutdown; the
  // frame loop never calls it).
  void waitForStarted();

  UrlPolicy& policy() { return policy_; }

 private:
  struct Children;
  UrlPolicy policy_;
  std::string program_;
  std::shared_ptr<Children> children_;  // shared with the reaper threads, which may outlive this
};

}  // namespace engine
