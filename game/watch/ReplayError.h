#pragma once
#include <stdexcept>
#include <string>

namespace game {

// A replay that cannot be played: unreadable, cut short, malformed, or recorded by another
// simulation version. The message names the file, the line where it applies, and the reason.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace game
