#pragma once
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How physical controls map to the game's named axes and buttons. Keys and controller controls
// are named by strings ("Left", "A", "Space", "Escape", "Pad.A", "Pad.LeftX"); see
// assets/input/bindings.json for the full set and the default table.
struct AxisBinding {
  std::vector<std::string> negative;  // keys or pad buttons that push toward -1
  std::vector<std::string> positive;  // keys or pad buttons that push toward +1
  std::vector<std::string> analog;    // analog sources ("Pad.LeftX"), each in [-1, 1]
  bool invertAnalog = false;          // negates the analog sources (a pad's Y axis points down)
  float sensitivity = 3.0f;           // units per second toward a held key's value
  float gravity = 3.0f;               // units per second back to 0 when no key is held
  float deadZone = 0.2f;              // analog values of smaller magnitude read as 0
  bool snap = true;                   // jump to 0 when the opposite key is pressed

  bool operator==(const AxisBinding&) const = default;
};

struct InputBindings {
  std::map<std::string, std::vector<std::string>, std::less<>> buttons;  // name -> keys / pad buttons
  std::map<std::string, AxisBinding, std::less<>> axes;
  std::vector<std::string> back;  // the Escape/back key(s)

  // The built-in table: arrows and WASD move; J punch, K kick, L block, Space dodge (and the
  // pad's face buttons); Escape (or the pad's Back) is back.
  static InputBindings defaults();
  // Parses the JSON form:
  //   {"buttons": {"Punch": ["J", "Pad.A"]},
  //    "axes": {"Horizontal": {"negative": ["Left"], "positive": ["Right"], "analog": ["Pad.LeftX"],
  //                            "invertAnalog": false, "sensitivity": 3, "gravity": 3,
  //                            "deadZone": 0.2, "snap": true}},
  //    "back": ["Escape", "Pad.Back"]}
  // Every field is optional; an axis field left out takes the AxisBinding default. Throws
  // std::runtime_error naming the file, the place and the reason on a malformed table (not
  // JSON, a wrong kind of value, a number out of range, an unknown field).
  static InputBindings fromJson(std::string_view text, std::string_view fileName = "bindings");
  // Reads and parses a bindings file; throws std::runtime_error naming the path when it cannot
  // be read, and as fromJson when it is malformed.
  static InputBindings fromFile(const std::string& path);
  // The table in the JSON form above, on one line, every field written: fromJson(toJson())
  // gives back an equal table, numbers exact to the bit.
  std::string toJson() const;

  // Checks that the table binds every axis and button the game reads, so that a table with
  // one left out stops the start instead of the game the first time it is read. Throws
  // std::runtime_error naming fileName and the first missing name ("bindings.json: buttons:
  // the game needs a button \"Kick\"").
  void require(std::span<const std::string_view> axisNames, std::span<const std::string_view> buttonNames,
               std::string_view fileName = "bindings") const;

  bool operator==(const InputBindings&) const = default;
};

}  // namespace engine
