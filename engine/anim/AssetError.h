#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A content file that cannot be used. what() reads "file: place: reason", where place is a
// JSON path ("states[3].transitions[0].conditions[1].parameter"), "line L, column C" for a
// syntax error, or empty when the fault is the whole file (missing, unreadable).
class AssetError : public std::runtime_error {
 public:
  AssetError(std::string file, std::string place, std::string reason);

  const std::string& file() const { return file_; }
  const std::string& place() const { return place_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string place_;
  std::string reason_;
};

}  // namespace engine
