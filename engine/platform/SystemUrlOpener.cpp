/*
 * Checks an address, starts the program on it and leaves the wait for its exit to a detached
 * thread. A count of running children, shared by the opener and those threads, is what
 * waitForStarted() sleeps on.
 */
#include "engine/platform/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <condition_variable>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

// The mutex guards running; exited is signalled after each decrement.
struct SystemUrlOpener::Children {
  std::mutex mutex;
  std::condition_variable exited;
  int running = 0;
};

SystemUrlOpener::SystemUrlOpener(UrlPolicy policy, std::string program)
    : policy_(std::move(policy)), program_(std::move(program)), children_(std::make_shared<Children>()) {}

// Children still running are left to their reaper threads.
SystemUrlOpener::~SystemUrlOpener() = default;

bool SystemUrlOpener::open(std::string_view url, std::string* error) {
  if (!policy_.check(url, error)) return false;
  // The argument vector needs a writable, NUL-terminated string, which a string_view does not
  // promise.
  std::string address(url);
  std::vector<char*> argv{program_.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    if (error) *error = "could not start " + program_ + ": " + std::strerror(rc);
    return false;
  }
  {
    // Counted before the reaper thread exists, so the count cannot drop below zero.
    std::lock_guard lock(children_->mutex);
    ++children_->running;
  }
  // Captures the shared pointer by value, not this: the opener may be destroyed first.
  std::thread([pid, children = children_] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(children->mutex);
    --children->running;
    children->exited.notify_all();
  }).detach();
  return true;
}

void SystemUrlOpener::waitForStarted() {
  std::unique_lock lock(children_->mutex);
  children_->exited.wait(lock, [this] { return children_->running == 0; });
}

}  // namespace engine
