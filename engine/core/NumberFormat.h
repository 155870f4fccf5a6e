#pragma once
#include <string>

namespace engine {

// Formats a real the way the game's labels and log lines show numbers: the shortest text that
// reads back as the same float, with no decimal point for whole numbers (74 -> "74",
// 0.5 -> "0.5"), "NaN" for not-a-number, "Infinity" / "-Infinity", and scientific form
// ("1E+20", "1E-05") only for magnitudes of 1e15 and above or below 1e-5.
std::string formatReal(float value);

// Integers in plain decimal.
std::string formatInt(long long value);

}  // namespace engine
