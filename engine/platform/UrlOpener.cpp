#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

bool openUrl(std::string_view url, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!(url.starts_with("https://") || url.starts_with("http://")))
    return fail("not a web address (it must start with http:// or https://): " + std::string(url));
  if (url.find('\0') != std::string_view::npos) return fail("the address holds a NUL character");

  std::string address(url);
  std::vector<char*> argv{const_cast<char*>("xdg-open"), address.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return fail(std::string("could not start xdg-open: ") + std::strerror(rc));
  // xdg-open hands the address to the browser and exits; it is reaped off the frame thread
  // so a slow browser start never stalls a frame and no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace engine
