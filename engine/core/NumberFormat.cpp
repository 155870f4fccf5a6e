/*
 * Turns numbers into text. A real is broken into sign, shortest round-trip digits and decimal
 * exponent, then laid out again in fixed or scientific notation; integers go straight through the
 * standard library.
 */
#include "engine/core/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

std::string formatReal(float value) {
  // Infinities and NaN must leave before the parsing below, which relies on finding an 'e'.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";

  // Shortest round-trip digits in scientific form: d.ddddde±X
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  auto ePos = sci.find('e');
  std::string mantissa = sci.substr(0, ePos);
  int exponent = std::atoi(sci.c_str() + ePos + 1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;

  std::string out;
  // Nine digits always tell floats apart, so fixed notation reaches up to nine integer digits.
  constexpr int kFixedIntegerDigits = 9;
  // exponent + 1 is the number of digits before the point: 1e9 has exponent 9, and 10 > 9 picks
  // scientific form.
  if (exponent + 1 > std::max<int>(kFixedIntegerDigits, static_cast<int>(digits.size())) || exponent < -4) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out.append(".").append(digits, 1);
    out += exponent < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) e.insert(0, 1, '0');
    out += e;
  } else if (exponent < 0) {
    // 0.05 has digits "5" and exponent -2, so one zero goes in after "0.".
    out = std::string("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
  } else {
    size_t intLen = static_cast<size_t>(exponent) + 1;
    // 123456789 arrives as digits "12345679" with exponent 8: intLen is 9, so one zero pads it.
    if (digits.size() <= intLen) {
      out = digits + std::string(intLen - digits.size(), '0');
    } else {
      out = digits.substr(0, intLen).append(".").append(digits, intLen);
    }
  }
  if (negative) out.insert(0, 1, '-');
  return out;
}

std::string formatInt(long long value) { return std::to_string(value); }

}  // namespace engine
