/*
 * Decides whether an address may be opened, and writes file addresses that pass the same test.
 * check() applies the length and character rules to every address, then either looks for a host or
 * hands a file address to checkFile(), which decodes the path and looks it up in the allowed list.
 * Allowed paths, checked paths and fileUrl() all go through resolved(), so they can be compared as
 * plain strings. A file must be named with allowFile() before its address passes.
 */
#include "engine/platform/UrlPolicy.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

namespace fs = std::filesystem;

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The address as it can be shown in a reason: control bytes as \xNN, at most 120 bytes.
std::string shown(std::string_view url) {
  constexpr std::size_t kShown = 120;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  // The limit counts bytes of the address, not of the result: a control byte grows to four
  // characters.
  for (std::size_t i = 0; i < url.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (isControl(c)) {
      s += "\\x";
      s += kHex[c >> 4];
      s += kHex[c & 15];
    } else {
      s += static_cast<char>(c);
    }
  }
  if (url.size() > kShown) s += "...";
  return s;
}

// Always returns false, so a check can report its reason and fail in one return statement.
bool refuse(std::string* error, std::string_view url, std::string why) {
  if (error) *error = "refused the address \"" + shown(url) + "\": " + why;
  return false;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX; false on a broken escape.
bool percentDecode(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    // An escape cut off by the end of the input counts as broken, as in "%2"; "%20" gives 2 * 16 +
    // 0 = 32, a space.
    const int hi = i + 1 < in.size() ? hexValue(in[i + 1]) : -1;
    const int lo = i + 2 < in.size() ? hexValue(in[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    // Skips both digits, so decoding happens once: "%2541" becomes "%41", not "A".
    i += 2;
  }
  return true;
}

std::string resolved(const fs::path& p) {
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist, so a missing page still
  // resolves and can be reported as missing.
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::absolute(p).lexically_normal().string() : r.string();
}

}  // namespace

void UrlPolicy::allowFile(const std::string& path) { allowedFiles_.push_back(resolved(path)); }

bool UrlPolicy::check(std::string_view url, std::string* error) const {
  if (url.size() > kMaxLength)
    return refuse(error, url, "it is " + std::to_string(url.size()) + " bytes long, more than the " +
                                  std::to_string(kMaxLength) + " an address may have");
  for (char ch : url) {
    if (isControl(static_cast<unsigned char>(ch))) return refuse(error, url, "it holds a control character");
    if (ch == ' ') return refuse(error, url, "it holds a space (write it as %20)");
  }
  if (url.starts_with("file://")) return checkFile(url, error);
  std::string_view rest;
  if (url.starts_with("https://"))
    rest = url.substr(8);
  else if (url.starts_with("http://"))
    rest = url.substr(7);
  else
    return refuse(error, url, "only http://, https:// and the game's own file:// pages are opened");
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
    return refuse(error, url, "it names no host after the scheme");
  return true;
}

bool UrlPolicy::checkFile(std::string_view url, std::string* error) const {
  std::string path;
  if (!percentDecode(url.substr(7), path)) return refuse(error, url, "it holds a broken %XX escape");
  if (path.empty() || path.front() != '/')
    return refuse(error, url, "a file:// address must name an absolute path (file:///...)");
  // check() saw only the escaped form; a "%00" or "%0a" becomes a control byte only after
  // decoding.
  if (std::any_of(path.begin(), path.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); }))
    return refuse(error, url, "its path holds a control character");
  const std::string target = resolved(path);
  // The whole decoded text is compared, so a "?" or "#" part counts as part of the file name. With
  // nothing allowed, every file address is refused.
  if (std::find(allowedFiles_.begin(), allowedFiles_.end(), target) == allowedFiles_.end())
    return refuse(error, url, "it is not one of the game's own pages");
  std::error_code ec;
  // The error_code overload returns false on failure instead of throwing; a folder is refused here
  // too.
  if (!fs::is_regular_file(target, ec)) return refuse(error, url, "the page " + target + " is missing");
  return true;
}

std::string UrlPolicy::fileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string abs = resolved(path);
  std::string url = "file://";
  for (char ch : abs) {
    const auto c = static_cast<unsigned char>(ch);
    // "%" is not plain, so it becomes "%25" and decoding gives back the exact path; a space
    // becomes "%20".
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

}  // namespace engine
