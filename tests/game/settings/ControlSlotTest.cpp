// The remappable controls: what a remap replaces, who uses a control, and how controls read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputBindings.h"
#include "game/settings/ControlSlot.h"

namespace {

using Strings = std::vector<std::string>;
using Device = game::ControlSlot::Device;

// A remap names a slot and one device. The other device keeps its default controls, so the
// expected lists pair each new key with the old pad button, or the reverse.
TEST(ControlSlot, ARemapReplacesOneDeviceOfOneSlotAndNothingElse) {
  const engine::InputBindings defaults = engine::InputBindings::defaults();
  EXPECT_EQ(game::bindingsInEffect(defaults, {}), defaults);

  game::GameSettings s;
  // The remaps reach the places a slot can live in here: a button's keys, a button's pad side, one
  // direction of an axis, and the separate back list.
  s.remaps["Punch"].keys = {"P"};
  s.remaps["Block"].pad = {"Pad.Start"};
  s.remaps["Left"].keys = {"Q"};
  s.remaps["Back"].keys = {"Backspace"};
  s.remaps["Nothing"].keys = {"Z"};  // no such slot: skipped
  const engine::InputBindings b = game::bindingsInEffect(defaults, s);
  EXPECT_EQ(b.buttons.at("Punch"), (Strings{"P", "Pad.A"}));
  EXPECT_EQ(b.buttons.at("Block"), (Strings{"L", "Pad.Start"}));
  // Left is the negative side of Horizontal, so Q replaces the keys of that list alone and
  // Pad.DPadLeft stays.
  EXPECT_EQ(b.axes.at("Horizontal").negative, (Strings{"Q", "Pad.DPadLeft"}));
  EXPECT_EQ(b.axes.at("Horizontal").positive, defaults.axes.at("Horizontal").positive);
  EXPECT_EQ(b.axes.at("Horizontal").analog, defaults.axes.at("Horizontal").analog) << "sticks are not remapped";
  EXPECT_EQ(b.back, (Strings{"Backspace", "Pad.Back"}));
  EXPECT_EQ(b.buttons.at("Kick"), defaults.buttons.at("Kick"));

  EXPECT_EQ(game::slotUsing(b, "Q", nullptr)->id, "Left");
  EXPECT_EQ(game::slotUsing(b, "Pad.Start", nullptr)->id, "Block");
  // The third argument is a slot to leave out of the search. P is now used by Punch only, so
  // leaving Punch out finds nothing.
  EXPECT_EQ(game::slotUsing(b, "P", game::ControlSlot::find("Punch")), nullptr) << "its own control is no clash";
  EXPECT_EQ(game::slotUsing(b, "J", nullptr), nullptr) << "Punch's old key is free again";
  EXPECT_EQ(game::ControlSlot::find("Up")->controls(b, Device::Keys), (Strings{"Up", "W"}));
}

TEST(ControlSlot, CaptionsAndTheFightsKeyboardHelp) {
  const std::pair<const char*, const char*> captions[] = {
      {"P", "P"},         {"Space", "SPACE"},           {"LeftShift", "LEFT SHIFT"},
      {"Pad.A", "PAD A"}, {"Pad.DPadUp", "PAD D-PAD UP"}, {"Pad.RightShoulder", "PAD RIGHT SHOULDER"},
      {"F11", "F11"}};
  for (auto [control, caption] : captions) EXPECT_EQ(game::controlCaption(control), caption);
  EXPECT_EQ(game::controlsCaption({"Left", "A"}), "LEFT / A");
  EXPECT_EQ(game::controlsCaption({}), "-");

  const engine::InputBindings defaults = engine::InputBindings::defaults();
  EXPECT_EQ(game::keyboardHelp(defaults), "ARROWS / WASD move   J punch   K kick   L block   SPACE dodge   ESC pause");
  game::GameSettings s;
  s.remaps["Punch"].keys = {"P"};
  s.remaps["Up"].keys = {"I"};
  EXPECT_EQ(game::keyboardHelp(game::bindingsInEffect(defaults, s)),
            "LEFT RIGHT I DOWN move   P punch   K kick   L block   SPACE dodge   ESC pause");
}

}  // namespace
