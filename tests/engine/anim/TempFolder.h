#pragma once
#include <string>

namespace anim_test {

// A scratch folder, removed with its files when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  void write(const std::string& fileName, const std::string& text) const;

 private:
  std::string path_;
};

}  // namespace anim_test
