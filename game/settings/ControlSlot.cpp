/*
 * Ties a fixed table of remappable controls to the engine's input bindings. listOf resolves a slot
 * to its list of control names, and controls and replace read or rewrite the part of that list
 * belonging to one device. bindingsInEffect lays saved remaps over the defaults; remapsBetween
 * goes the other way and checks its answer by running bindingsInEffect on it. The remaining
 * functions look for a control already in use and turn bindings into text for the screen.
 */
#include "game/settings/ControlSlot.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace game {

namespace {
using Kind = ControlSlot::Kind;
// The ids are the keys of the saved remaps and are also spelled out in keyboardHelp, so a renamed
// id must change there too, and remaps saved under the old one are skipped. Left and Right share
// one axis, each taking one side of it, as do Up and Down.
constexpr std::array<ControlSlot, 9> kSlots{{
    {"Punch", "PUNCH", Kind::Button, "Punch"},
    {"Kick", "KICK", Kind::Button, "Kick"},
    {"Block", "BLOCK", Kind::Button, "Block"},
    {"Dodge", "DODGE", Kind::Button, "Dodge"},
    {"Left", "MOVE LEFT", Kind::AxisNegative, "Horizontal"},
    {"Right", "MOVE RIGHT", Kind::AxisPositive, "Horizontal"},
    {"Up", "MOVE UP", Kind::AxisPositive, "Vertical"},
    {"Down", "MOVE DOWN", Kind::AxisNegative, "Vertical"},
    {"Back", "BACK", Kind::Back, ""},
}};

// The list of controls a slot reads in bindings; nullptr when the bindings lack its button or
// axis.
const std::vector<std::string>* listOf(const engine::InputBindings& b, const ControlSlot& s) {
  switch (s.kind) {
    case Kind::Button: {
      // Uses find, so a lookup adds no entry; the result points into b itself.
      auto it = b.buttons.find(s.name);
      return it == b.buttons.end() ? nullptr : &it->second;
    }
    case Kind::AxisNegative:
    case Kind::AxisPositive: {
      auto it = b.axes.find(s.name);
      if (it == b.axes.end()) return nullptr;
      return s.kind == Kind::AxisNegative ? &it->second.negative : &it->second.positive;
    }
    case Kind::Back: return &b.back;
  }
  return nullptr;
}

std::vector<std::string>* listOf(engine::InputBindings& b, const ControlSlot& s) {
  // Casting const away is allowed because b came in non-const; the lookup is thus written only
  // once.
  return const_cast<std::vector<std::string>*>(listOf(static_cast<const engine::InputBindings&>(b), s));
}
}  // namespace

std::span<const ControlSlot> ControlSlot::all() { return kSlots; }

const ControlSlot* ControlSlot::find(std::string_view id) {
  for (const ControlSlot& s : kSlots)
    if (s.id == id) return &s;
  return nullptr;
}

bool ControlSlot::isOn(std::string_view control, Device device) {
  // Any name without the prefix counts as a key. "Escape" with Keys compares false == false, so it
  // matches.
  return control.starts_with("Pad.") == (device == Device::Pad);
}

std::vector<std::string> ControlSlot::controls(const engine::InputBindings& bindings, Device device) const {
  std::vector<std::string> out;
  if (const auto* list = listOf(bindings, *this))
    for (const std::string& c : *list)
      if (isOn(c, device)) out.push_back(c);
  return out;
}

void ControlSlot::replace(engine::InputBindings& bindings, Device device, const std::vector<std::string>& controls) const {
  std::vector<std::string>* list = listOf(bindings, *this);
  // A button or axis the bindings lack is not created; they stay unchanged.
  if (!list) return;
  // Keys come before pad buttons, as in the bindings file, so a press injected by name
  // (through the first control) stays on the keyboard.
  std::vector<std::string> keys = device == Device::Keys ? controls : this->controls(bindings, Device::Keys);
  // Both parts are copied out before the list is overwritten. Replacing the keys of {"Left", "A",
  // "Pad.DPadLeft"} with {"J"} gives {"J", "Pad.DPadLeft"}.
  std::vector<std::string> pad = device == Device::Pad ? controls : this->controls(bindings, Device::Pad);
  *list = std::move(keys);
  list->insert(list->end(), pad.begin(), pad.end());
}

engine::InputBindings bindingsInEffect(const engine::InputBindings& defaults, const GameSettings& settings) {
  engine::InputBindings b = defaults;
  for (const auto& [id, remap] : settings.remaps) {
    const ControlSlot* slot = ControlSlot::find(id);
    if (!slot) continue;
    // An empty list means the device is not remapped and keeps its defaults, so a remap cannot
    // express a slot with no controls.
    if (!remap.keys.empty()) slot->replace(b, ControlSlot::Device::Keys, remap.keys);
    if (!remap.pad.empty()) slot->replace(b, ControlSlot::Device::Pad, remap.pad);
  }
  return b;
}

std::optional<std::map<std::string, GameSettings::Remap, std::less<>>> remapsBetween(
    const engine::InputBindings& defaults, const engine::InputBindings& inEffect) {
  GameSettings settings;
  for (const ControlSlot& s : kSlots) {
    GameSettings::Remap remap;
    std::vector<std::string> keys = s.controls(inEffect, ControlSlot::Device::Keys);
    std::vector<std::string> pad = s.controls(inEffect, ControlSlot::Device::Pad);
    // The comparison includes order, so the same keys in another order count as a remap.
    if (keys != s.controls(defaults, ControlSlot::Device::Keys)) remap.keys = std::move(keys);
    if (pad != s.controls(defaults, ControlSlot::Device::Pad)) remap.pad = std::move(pad);
    if (!(remap == GameSettings::Remap{})) settings.remaps.emplace(std::string(s.id), std::move(remap));
  }
  // Some differences cannot be stored as remaps: a slot stripped of all its keys, a pad button
  // listed before a key, or a change outside the slots. Rebuilding the bindings exposes these, and
  // the caller gets nullopt.
  if (!(bindingsInEffect(defaults, settings) == inEffect)) return std::nullopt;
  // The move is written out because returning a member would otherwise copy the map.
  return std::move(settings.remaps);
}

const ControlSlot* slotUsing(const engine::InputBindings& bindings, std::string_view control,
                             const ControlSlot* except) {
  for (const ControlSlot& s : kSlots) {
    // Compared by address, so except must come from all() or find(); null excludes nothing.
    if (&s == except) continue;
    const auto* list = listOf(bindings, s);
    if (list && std::find(list->begin(), list->end(), control) != list->end()) return &s;
  }
  return nullptr;
}

std::string controlCaption(std::string_view control) {
  std::string name(control);
  std::string prefix;
  if (control.starts_with("Pad.")) {
    prefix = "PAD ";
    name = std::string(control.substr(4));
    // "Pad.DPadUp" becomes "D-PAD Up" here and ends as "PAD D-PAD UP".
    if (name.starts_with("DPad")) name = "D-PAD " + name.substr(4);
  }
  // "LeftShoulder" reads "LEFT SHOULDER": a space before each capital after the first letter.
  std::string spaced;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // toupper and its kin need a non-negative value, which a plain char may not hold.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) spaced += ' ';
    spaced += static_cast<char>(std::toupper(c));
  }
  return prefix + spaced;
}

std::string keyboardHelp(const engine::InputBindings& bindings) {
  // find's result is used unchecked, so each id passed here must be in kSlots.
  auto keys = [&](std::string_view id) { return ControlSlot::find(id)->controls(bindings, ControlSlot::Device::Keys); };
  auto first = [&](std::string_view id) {
    const auto k = keys(id);
    if (k.empty()) return std::string("-");
    return k.front() == "Escape" ? std::string("ESC") : controlCaption(k.front());
  };
  using List = std::vector<std::string>;
  // The short wording needs all four lists to match exactly, order included. With Left remapped to
  // "J" and the others unchanged, the line starts "J RIGHT UP DOWN move".
  const bool arrowsAndWasd = keys("Left") == List{"Left", "A"} && keys("Right") == List{"Right", "D"} &&
                             keys("Up") == List{"Up", "W"} && keys("Down") == List{"Down", "S"};
  std::string line = arrowsAndWasd ? "ARROWS / WASD move"
                                   : first("Left") + " " + first("Right") + " " + first("Up") + " " + first("Down") +
                                         " move";
  line += "   " + first("Punch") + " punch   " + first("Kick") + " kick   " + first("Block") + " block   " +
          first("Dodge") + " dodge   " + first("Back") + " pause";
  return line;
}

std::string controlsCaption(const std::vector<std::string>& controls) {
  if (controls.empty()) return "-";
  std::string out;
  // The separator is skipped while out is empty, so {"Left", "A"} reads "LEFT / A".
  for (const std::string& c : controls) out += (out.empty() ? "" : " / ") + controlCaption(c);
  return out;
}

}  // namespace game
