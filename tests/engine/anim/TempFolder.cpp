/*
 * Makes a uniquely named folder under the system's temporary directory, writes text files into it
 * and deletes it with its contents on destruction.
 */
#include "tests/engine/anim/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace anim_test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ringside-anim-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder from " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::write(const std::string& fileName, const std::string& text) const {
  std::ofstream out(path_ + "/" + fileName);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path_ + "/" + fileName);
}

}  // namespace anim_test
