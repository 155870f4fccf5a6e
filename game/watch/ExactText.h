#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Reals as C hexadecimal floats ("0x1.8p+1", "-0x1p-3", "inf", "nan"): read back with
// parseFloat / parseDouble they give the same bits (NaNs give a NaN).
std::string exactText(float v);
std::string exactText(double v);
// The whole of text as a real; nothing when it is not one (decimal is accepted too).
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

// A name or value made safe to stand between spaces and separators: space, '%', '=', ',' and
// bytes outside printable ASCII become %XX (two upper-case hex digits); "" becomes "%".
std::string escapeToken(std::string_view text);
// The reverse; nothing for a broken escape.
std::optional<std::string> unescapeToken(std::string_view token);

}  // namespace game
