// Input bindings from any bytes: a table or a std::runtime_error, nothing else.
#include <stdexcept>
#include <string_view>

#include "engine/input/InputBindings.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    engine::InputBindings b = engine::InputBindings::fromJson(text, "fuzz.json");
    // A parsed table is one the game can be handed: a check of it may refuse, never fault.
    constexpr std::string_view kAxes[] = {"Horizontal", "Vertical"};
    constexpr std::string_view kButtons[] = {"Punch", "Kick", "Block"};
    b.require(kAxes, kButtons, "fuzz.json");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
