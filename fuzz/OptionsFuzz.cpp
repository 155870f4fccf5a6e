// The command line from any bytes: one argument a line (a last line without its newline counts
// too). The parse gives options or a std::invalid_argument, nothing else.
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    args.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  try {
    Options o = Options::parse(args);
    (void)o.gameOptions(o.seed.value_or(1));
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
