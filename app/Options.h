#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The ringside command line. Options may be written "--name value" or "--name=value".
//
//   --help            print the usage and stop
//   --headless        run without a window or sound device
//   --watch           two computer fighters box until one is knocked out
//   --seed N          the random seed, a whole number in [0, 2^64 - 1] (default: from the clock)
//   --fights K        how many fights watch mode runs, a whole number in [1, 100000] (default 1)
class Options {
 public:
  static constexpr int kMaxFights = 100000;

  bool help = false;
  bool headless = false;
  bool watch = false;
  std::optional<uint64_t> seed;
  int fights = 1;

  // Reads the arguments after the program name. Throws std::invalid_argument saying which
  // argument is wrong and why: an unknown option, a missing value, a value that is not a whole
  // number in range, a value given to a switch.
  static Options parse(std::span<const std::string_view> args);
  // The usage text, one option a line, ending with a newline.
  static std::string usage();
};
