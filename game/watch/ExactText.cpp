/*
 * Writes floats and doubles as text that reads back to the same value, and packs strings into
 * tokens that survive splitting on spaces and separators. One template writes and one reads for
 * both real types; the public functions only pick the type. Malformed text gives nullopt, not a
 * partial result.
 */
#include "game/watch/ExactText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game {

namespace {

template <class Real>
std::string exact(Real v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  // signbit, not v < 0, so that -0.0 keeps its sign. to_chars gets the magnitude and writes no
  // "0x" itself: -3.0 gives "1.8p+1", then "-0x1.8p+1".
  const bool negative = std::signbit(v);
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, negative ? -v : v, std::chars_format::hex);
  return std::string(negative ? "-0x" : "0x") + std::string(buf, end);
}

template <class Real>
std::optional<Real> parse(std::string_view t) {
  bool negative = false;
  if (!t.empty() && t.front() == '-') {
    negative = true;
    t.remove_prefix(1);
  }
  if (t == "nan") return std::numeric_limits<Real>::quiet_NaN();
  if (t == "inf") return negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
  auto format = std::chars_format::general;
  if (t.starts_with("0x")) {
    t.remove_prefix(2);
    format = std::chars_format::hex;
  }
  // The one sign is taken above, so "--1" and "0x-1" stay malformed.
  if (t.empty() || t.front() == '-') return std::nullopt;
  Real v{};
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, format);
  // from_chars stops at the first character it cannot use, so "1.5x" leaves ptr short of the end
  // and is refused; so is a value out of Real's range.
  if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  return negative ? -v : v;
}

bool plain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%' && c != '=' && c != ','; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string exactText(float v) { return exact(v); }
std::string exactText(double v) { return exact(v); }
std::optional<float> parseFloat(std::string_view text) { return parse<float>(text); }
std::optional<double> parseDouble(std::string_view text) { return parse<double>(text); }

std::string escapeToken(std::string_view text) {
  if (text.empty()) return "%";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up index kHex with 8 to 15 and not with a negative number.
  for (unsigned char c : text) {
    if (plain(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> unescapeToken(std::string_view token) {
  if (token == "%") return std::string();
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c != '%') {
      if (!plain(c)) return std::nullopt;
      out += static_cast<char>(c);
      continue;
    }
    // Two digits must follow: "%2C" passes at i = 0 (2 < 3) and gives 2 * 16 + 12 = 44, a comma.
    if (i + 2 >= token.size()) return std::nullopt;
    const int hi = hexDigit(token[i + 1]), lo = hexDigit(token[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace game
