/*
 * Exercises the table that ties control names to buttons, axes and back, from the built-in
 * defaults to JSON and files. Some tests install a table in an Input, queue key or device events,
 * and call beginFrame before reading, since queued events take effect there. The others work on
 * the table alone: parse errors are compared by message, and whole tables by equality. No state is
 * shared between tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/AssetPaths.h"
#include "engine/input/InjectionDevice.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"

namespace {

TEST(Bindings, TheDefaultTableNamesTheGamesControls) {
  engine::Input in;
  for (const char* button : {"Dodge", "Block", "Punch", "Kick"}) EXPECT_TRUE(in.hasButton(button)) << button;
  for (const char* axis : {"Horizontal", "Vertical"}) EXPECT_TRUE(in.hasAxis(axis)) << axis;
  // The keyboard layout the game documents: WASD and arrows move, J K L punch kick block,
  // Space dodges, Escape is back.
  struct Case {
    const char* key;
    const char* button;
  };
  // The keyUp at the end of a pass is folded in by the next pass's beginFrame, together with the
  // next key's press. The buttons differ from row to row, so each still shows a fresh press.
  for (const Case& c : {Case{"J", "Punch"}, Case{"K", "Kick"}, Case{"L", "Block"}, Case{"Space", "Dodge"}}) {
    in.keyDown(c.key);
    in.beginFrame(0.0f);
    EXPECT_TRUE(in.getButtonDown(c.button)) << c.key;
    in.keyUp(c.key);
  }
  in.keyDown("W");
  in.keyDown("A");
  in.keyDown("Escape");
  // A zero step is enough here because the raw axis skips smoothing: it reads a full 1 or -1 as
  // soon as the key is held.
  in.beginFrame(0.0f);
  EXPECT_EQ(in.getAxisRaw("Vertical"), 1.0f);
  EXPECT_EQ(in.getAxisRaw("Horizontal"), -1.0f);
  EXPECT_TRUE(in.backPressed());
}

TEST(Bindings, ATableFromJsonDrivesTheInput) {
  const char* text = R"({
    "buttons": {"Punch": ["P"], "Taunt": ["T", "Pad.Y"]},
    "axes": {"Horizontal": {"negative": ["Q"], "positive": ["E"], "sensitivity": 10, "snap": false}},
    "back": ["Backspace"]
  })";
  engine::Input in;
  // The new table replaces the default one rather than adding to it, so Kick and Vertical are gone
  // afterwards.
  in.setBindings(engine::InputBindings::fromJson(text, "bindings.json"));
  EXPECT_FALSE(in.hasButton("Kick"));
  EXPECT_FALSE(in.hasAxis("Vertical"));
  engine::InjectionDevice device(in);
  device.press("Taunt");
  device.holdAxis("Horizontal", 1.0f);
  device.back();
  in.beginFrame(0.05f);
  EXPECT_TRUE(in.getButtonDown("Taunt"));
  EXPECT_TRUE(in.getKey("T"));
  // Sensitivity 10 over 0.05 s moves the axis by 0.5 from rest.
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(in.backPressed());

  device.holdAxis("Horizontal", -1.0f);  // no snap: it slides back through 0
  in.beginFrame(0.02f);
  // The step is 10 * 0.02 = 0.2 down from 0.5, giving 0.3. With snap on, the axis would drop to 0
  // first and end at -0.2.
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.3f);
}

TEST(Bindings, MalformedTablesNameTheFilePlaceAndReason) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"{\"buttons\": ", "bindings.json: not valid JSON"},
      {R"({"axes": {"Horizontal": {"gravity": 1e400}}})", "bindings.json: not valid JSON"},
      {"[]", "bindings.json: expected an object"},
      {R"({"button": {}})", "bindings.json: unknown field \"button\""},
      {R"({"buttons": []})", "bindings.json: buttons: expected an object"},
      {R"({"buttons": {"Punch": "J"}})", "bindings.json: buttons.Punch: expected a list of control names"},
      {R"({"buttons": {"Punch": ["J", 3]}})", "bindings.json: buttons.Punch[1]: expected a control name"},
      {R"({"axes": {"Horizontal": {"gravity": -1}}})", "bindings.json: axes.Horizontal.gravity: -1"},
      {R"({"axes": {"Horizontal": {"deadZone": "big"}}})", "bindings.json: axes.Horizontal.deadZone: expected a number"},
      {R"({"axes": {"Horizontal": {"snap": 1}}})", "bindings.json: axes.Horizontal.snap: expected true or false"},
      {R"({"axes": {"Horizontal": {"sensitvity": 2}}})", "bindings.json: axes.Horizontal: unknown field \"sensitvity\""},
      {R"({"back": [""]})", "bindings.json: back[0]: expected a control name"},
  };
  for (const Case& c : cases) {
    try {
      engine::InputBindings::fromJson(c.text, "bindings.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // The listed messages may leave out whatever detail follows.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace

namespace {

// The shipped table is the game's; the built-in one serves runs without the data folder. They
// must not drift apart.
TEST(Bindings, TheShippedFileIsTheBuiltInTable) {
  const auto shipped = engine::InputBindings::fromFile(engine::assetsDir() + "/input/bindings.json");
  EXPECT_TRUE(shipped == engine::InputBindings::defaults());
}

// A table that leaves out one of the names the game reads stops the start, naming it.
TEST(Bindings, ATableMustBindEveryNameTheGameReads) {
  constexpr std::string_view kAxes[] = {"Horizontal", "Vertical"};
  constexpr std::string_view kButtons[] = {"Punch", "Kick"};
  // The defaults also bind Block and Dodge, so names beyond the required ones are accepted.
  EXPECT_NO_THROW(engine::InputBindings::defaults().require(kAxes, kButtons, "b.json"));
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"buttons": {"Punch": ["J"]}, "axes": {"Horizontal": {}, "Vertical": {}}})",
       "b.json: buttons: the game needs a button \"Kick\""},
      {R"({"buttons": {"Punch": ["J"], "Kick": ["K"]}, "axes": {"Horizontal": {}}})",
       "b.json: axes: the game needs an axis \"Vertical\""},
  };
  for (const Case& c : cases) {
    try {
      // An axis given as an empty object counts as bound: the first case complains about Kick and
      // not about its axes.
      engine::InputBindings::fromJson(c.json, "b.json").require(kAxes, kButtons, "b.json");
      ADD_FAILURE() << c.json;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(Bindings, AMissingFileNamesItsPath) {
  try {
    engine::InputBindings::fromFile("/nonexistent/bindings.json");
    FAIL() << "a missing file must not load";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/bindings.json"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

TEST(Bindings, WrittenAsJsonATableReadsBackEqualToTheBit) {
  engine::InputBindings b = engine::InputBindings::defaults();
  b.axes["Horizontal"].deadZone = 0.1f;       // no short decimal is this float
  // One third has no exact decimal form, so the writer must give enough digits for the same float
  // to come back.
  b.axes["Vertical"].sensitivity = 1.0f / 3.0f;
  b.axes["Vertical"].snap = false;
  // The quotes inside the name check that keys are escaped when written.
  b.buttons["Odd \"name\""] = {"Pad.A"};
  // An empty back list has to come back empty, not filled with the default Escape.
  b.back.clear();
  EXPECT_EQ(engine::InputBindings::fromJson(b.toJson()), b);
  EXPECT_EQ(b.toJson().find('\n'), std::string::npos) << "one line";
}

}  // namespace
