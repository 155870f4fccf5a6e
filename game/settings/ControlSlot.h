#pragma once
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBindings.h"
#include "game/settings/GameSettings.h"

namespace game {

// The controls a player can remap: the four fight buttons, the four directions of the two
// movement axes, and the Escape/back key. Each slot has keyboard keys and pad buttons
// (controls named "Pad.…"); a remap replaces one device's controls of one slot and leaves
// everything else as the bindings file has it. Analog sticks are not remapped.
struct ControlSlot {
  enum class Kind { Button, AxisNegative, AxisPositive, Back };
  enum class Device { Keys, Pad };
  std::string_view id;       // the settings file's name for it
  std::string_view caption;  // as the controls screen shows it
  Kind kind;
  std::string_view name;     // the button or axis ("" for back)

  // The nine slots in the controls screen's order.
  static std::span<const ControlSlot> all();
  // The slot with this id; nullptr for none.
  static const ControlSlot* find(std::string_view id);
  // Whether control belongs to device (pad buttons are named "Pad.…").
  static bool isOn(std::string_view control, Device device);

  // This slot's controls of one device in bindings, in their order there.
  std::vector<std::string> controls(const engine::InputBindings& bindings, Device device) const;
  // bindings with this slot's controls of device replaced by `controls` (each of that device).
  void replace(engine::InputBindings& bindings, Device device, const std::vector<std::string>& controls) const;
};

// The bindings in effect: defaults with every remap applied (unknown slots are skipped).
engine::InputBindings bindingsInEffect(const engine::InputBindings& defaults, const GameSettings& settings);

// The remaps that turn defaults into inEffect, slot by slot and device by device; nothing when
// inEffect differs from defaults elsewhere than in the slots' controls, or empties a slot's
// device (no remap can), so that bindingsInEffect(defaults, {remaps}) is inEffect itself.
std::optional<std::map<std::string, GameSettings::Remap, std::less<>>> remapsBetween(
    const engine::InputBindings& defaults, const engine::InputBindings& inEffect);

// The slot (other than `except`) that already uses control in bindings; nullptr when none.
const ControlSlot* slotUsing(const engine::InputBindings& bindings, std::string_view control,
                             const ControlSlot* except);

// A control as the screens show it: "P", "SPACE", "LEFT", "PAD A", "PAD D-PAD UP".
std::string controlCaption(std::string_view control);
// The fight's keyboard help for bindings, one line:
// "ARROWS / WASD move   J punch   K kick   L block   SPACE dodge   ESC pause" with the defaults.
std::string keyboardHelp(const engine::InputBindings& bindings);
// A slot's controls of one device as one line: "LEFT / A", "—" when none.
std::string controlsCaption(const std::vector<std::string>& controls);

}  // namespace game
