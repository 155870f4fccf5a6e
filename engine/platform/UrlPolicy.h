#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which addresses the game hands to a browser: "http://" and "https://" addresses with a host,
// and "file://" addresses of the files allowFile() named (the pages the game ships), nothing
// else. Every address is at most kMaxLength bytes and holds no control character and no space
// (a file address may spell them %XX; a decoded control character is still refused).
class UrlPolicy {
 public:
  static constexpr std::size_t kMaxLength = 2048;

  // Allows file:// addresses of this one file. A relative path is taken from the working
  // folder now; symbolic links and "." / ".." are resolved, here and in each address checked,
  // so another spelling of the same file passes and a path that climbs out of it does not.
  void allowFile(const std::string& path);
  // True when url may be opened; otherwise false with the reason in *error (when not null).
  bool check(std::string_view url, std::string* error) const;

  // "file://" followed by the absolute path of path, with every byte outside letters, digits
  // and "/-._~" written as %XX: the address check() accepts for an allowed file.
  static std::string fileUrl(const std::string& path);

 private:
  bool checkFile(std::string_view url, std::string* error) const;
  std::vector<std::string> allowedFiles_;  // resolved absolute paths
};

}  // namespace engine
