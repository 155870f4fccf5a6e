#pragma once
#include <string>

namespace engine {

// Formats a 32-bit real in the general numeric format the game's labels and log lines use:
// the shortest digits that read back as the same float, in fixed notation when
// 1e-4 <= |value| < 1e9 (74 -> "74", 0.5 -> "0.5", 0.0001 -> "0.0001",
// 123456789 -> "123456790"), else in scientific notation with a capital E, a sign and at
// least two exponent digits (1e9 -> "1E+09", 0.00001 -> "1E-05", 1.5e-7 -> "1.5E-07").
// Not-a-number is "NaN", infinities "Infinity" and "-Infinity", negative zero "-0".
std::string formatReal(float value);

// Integers in plain decimal.
std::string formatInt(long long value);

}  // namespace engine
