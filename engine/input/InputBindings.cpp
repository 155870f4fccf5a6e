/*
 * Builds, reads, writes and checks the table that maps control names to buttons and axes. Text
 * from fromFile goes through fromJson, which checks each value's kind and range while filling an
 * initially empty table, so a malformed file throws and no partial table reaches the caller.
 * toJson writes the same field names that fromJson accepts, so a field added to one must be added
 * to the other and to the known-field lists. Whether the names the game needs are present is a
 * separate question, answered by require.
 */
#include "engine/input/InputBindings.h"

#include <initializer_list>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

InputBindings InputBindings::defaults() {
  // Input's constructor installs this table, so input works before any file is read. Sensitivity,
  // gravity, dead zone and snap stay at the AxisBinding defaults for both axes.
  InputBindings b;
  AxisBinding h;
  h.negative = {"Left", "A", "Pad.DPadLeft"};
  h.positive = {"Right", "D", "Pad.DPadRight"};
  h.analog = {"Pad.LeftX"};
  AxisBinding v;
  v.negative = {"Down", "S", "Pad.DPadDown"};
  v.positive = {"Up", "W", "Pad.DPadUp"};
  v.analog = {"Pad.LeftY"};
  // Input::rawFor negates the source, so a Pad.LeftY reading of -0.8 gives +0.8, the same
  // direction as Up and W.
  v.invertAnalog = true;
  b.axes.emplace("Horizontal", h);
  b.axes.emplace("Vertical", v);
  b.buttons.emplace("Punch", std::vector<std::string>{"J", "Pad.A"});
  b.buttons.emplace("Kick", std::vector<std::string>{"K", "Pad.B"});
  b.buttons.emplace("Block", std::vector<std::string>{"L", "Pad.X", "Pad.RightShoulder"});
  b.buttons.emplace("Dodge", std::vector<std::string>{"Space", "Pad.Y", "Pad.LeftShoulder"});
  b.back = {"Escape", "Pad.Back"};
  return b;
}

namespace {
// An empty array is accepted and binds the name to no control: Input never sees it held, and
// InjectionDevice throws when asked to press it. The error carries the index, so ["J", 5] under
// Punch is reported at buttons.Punch[1].
std::vector<std::string> stringList(const nlohmann::json& j, const std::string& where) {
  if (!j.is_array()) throw std::runtime_error(where + ": expected a list of control names");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string() || j[i].get<std::string>().empty())
      throw std::runtime_error(where + "[" + std::to_string(i) + "]: expected a control name");
    out.push_back(j[i].get<std::string>());
  }
  return out;
}

// A misspelt field would otherwise be ignored and its default used without a word.
void onlyKnownKeys(const nlohmann::json& obj, std::initializer_list<const char*> known, const std::string& where) {
  for (auto& [key, value] : obj.items()) {
    bool found = false;
    for (const char* k : known) found = found || key == k;
    if (!found) {
      std::string list;
      for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + "\"" + k + "\"";
      throw std::runtime_error(where + ": unknown field \"" + key + "\" (expected " + list + ")");
    }
  }
}

// Returns def when the key is absent, without checking def against the range; lo and hi are both
// allowed values.
float number(const nlohmann::json& obj, const char* key, float def, float lo, float hi, const std::string& where) {
  if (!obj.contains(key)) return def;
  const auto& v = obj[key];
  if (!v.is_number()) throw std::runtime_error(where + "." + key + ": expected a number");
  // Narrowed before the range check so that the limits compare as floats: 0.001 in the file
  // becomes exactly 0.001f and passes, while as a double it would be slightly below that limit.
  float f = v.get<float>();
  // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
  // rejected too.
  if (!(f >= lo && f <= hi))
    throw std::runtime_error(where + "." + key + ": " + std::to_string(f) + " is outside [" + std::to_string(lo) + ", " +
                             std::to_string(hi) + "]");
  return f;
}
}  // namespace

InputBindings InputBindings::fromJson(std::string_view text, std::string_view fileName) {
  const std::string file(fileName);
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number past a double's range ("1e400"), which the parser reports
    // as an out_of_range of its own rather than a parse_error.
    throw std::runtime_error(file + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw std::runtime_error(file + ": expected an object with \"buttons\", \"axes\" and \"back\"");
  onlyKnownKeys(j, {"buttons", "axes", "back"}, file);
  // Starts empty, not from defaults(): a section left out of the file leaves that part of the
  // table without entries, and the built-in controls do not fill the gap.
  InputBindings b;
  if (j.contains("buttons")) {
    if (!j["buttons"].is_object()) throw std::runtime_error(file + ": buttons: expected an object");
    for (auto& [name, keys] : j["buttons"].items())
      b.buttons.emplace(name, stringList(keys, file + ": buttons." + name));
  }
  if (j.contains("axes")) {
    if (!j["axes"].is_object()) throw std::runtime_error(file + ": axes: expected an object");
    for (auto& [name, a] : j["axes"].items()) {
      std::string where = file + ": axes." + name;
      if (!a.is_object()) throw std::runtime_error(where + ": expected an object");
      onlyKnownKeys(a, {"negative", "positive", "analog", "invertAnalog", "sensitivity", "gravity", "deadZone", "snap"},
                    where);
      // Holds the field defaults; each field below overwrites its own only if the file has it, and
      // number() gets the current value as its fallback.
      AxisBinding ax;
      if (a.contains("negative")) ax.negative = stringList(a["negative"], where + ".negative");
      if (a.contains("positive")) ax.positive = stringList(a["positive"], where + ".positive");
      if (a.contains("analog")) ax.analog = stringList(a["analog"], where + ".analog");
      if (a.contains("invertAnalog")) {
        if (!a["invertAnalog"].is_boolean()) throw std::runtime_error(where + ".invertAnalog: expected true or false");
        ax.invertAnalog = a["invertAnalog"].get<bool>();
      }
      if (a.contains("snap")) {
        if (!a["snap"].is_boolean()) throw std::runtime_error(where + ".snap: expected true or false");
        ax.snap = a["snap"].get<bool>();
      }
      // The lower limit is above 0 so that a held key always moves the axis. At 3 units per second
      // and 60 frames per second, a key adds 0.05 a frame and reaches 1 in about 20 frames.
      ax.sensitivity = number(a, "sensitivity", ax.sensitivity, 0.001f, 1000.0f, where);
      // 0 is allowed here: the axis then keeps its value after the keys are released. A negative
      // value would push it away from rest in Input's towards().
      ax.gravity = number(a, "gravity", ax.gravity, 0.0f, 1000.0f, where);
      // Kept below 1 so that a source at full deflection still gets past the dead zone.
      ax.deadZone = number(a, "deadZone", ax.deadZone, 0.0f, 0.99f, where);
      b.axes.emplace(name, std::move(ax));
    }
  }
  if (j.contains("back")) b.back = stringList(j["back"], file + ": back");
  return b;
}

InputBindings InputBindings::fromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Catches only a failed open. An empty file opens, and fromJson then rejects its text as invalid
  // JSON.
  if (!in) throw std::runtime_error(path + ": cannot be read; the game's data folder is incomplete");
  std::stringstream text;
  text << in.rdbuf();
  return fromJson(text.str(), path);
}

std::string InputBindings::toJson() const {
  nlohmann::json j;
  // Set explicitly so that a table without buttons still writes "buttons" as {}; the loop alone
  // would leave the field out. The same goes for "axes" below.
  j["buttons"] = nlohmann::json::object();
  for (const auto& [name, keys] : buttons) j["buttons"][name] = keys;
  j["axes"] = nlohmann::json::object();
  for (const auto& [name, a] : axes) {
    // A float widened to a double is written in the fewest digits that read back as that
    // double, and so narrow back to the same float.
    j["axes"][name] = {{"negative", a.negative},       {"positive", a.positive},
                       {"analog", a.analog},           {"invertAnalog", a.invertAnalog},
                       {"sensitivity", a.sensitivity}, {"gravity", a.gravity},
                       {"deadZone", a.deadZone},       {"snap", a.snap}};
  }
  j["back"] = back;
  return j.dump();
}

void InputBindings::require(std::span<const std::string_view> axisNames, std::span<const std::string_view> buttonNames,
                            std::string_view fileName) const {
  // Throws, so the first missing name ends the check; axes are tested before buttons, each in the
  // order the caller lists them.
  auto fail = [&](const char* place, const char* kind, std::string_view name) {
    throw std::runtime_error(std::string(fileName) + ": " + place + ": the game needs " + kind + " \"" +
                             std::string(name) + "\"");
  };
  for (std::string_view a : axisNames)
    if (!axes.contains(a)) fail("axes", "an axis", a);
  for (std::string_view b : buttonNames)
    if (!buttons.contains(b)) fail("buttons", "a button", b);
}

}  // namespace engine
