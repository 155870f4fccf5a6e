#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A failure of the window, the GL context or a device, with a message a player can act on.
// kind tells the program which exit path to take.
class PlatformError : public std::runtime_error {
 public:
  enum class Kind {
    NoDisplay,  // no video device could be opened: the message suggests --headless
    OldOpenGL,  // the context offers less than OpenGL 3.3 core: the message names what it found
    Other,
  };
  PlatformError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace engine
