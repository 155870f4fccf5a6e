// Bad fighter content stops start-up with the file, the place in it and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AssetError.h"
#include "engine/core/AssetPaths.h"
#include "game/content/FighterContent.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A scratch copy of the assets that a case may spoil.
class ContentErrorsTest : public ::testing::Test {
 public:
  // The test's name in the path keeps tests that run side by side in separate processes out of
  // each other's folder. Removing the folder first clears what an aborted run left, before the
  // three asset folders are copied in.
  ContentErrorsTest() {
    dir = fs::temp_directory_path() / ("ringside-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(engine::assetsDir()) / "anim", dir / "anim", fs::copy_options::recursive);
    fs::copy(fs::path(engine::assetsDir()) / "fighter", dir / "fighter", fs::copy_options::recursive);
    fs::copy(fs::path(engine::assetsDir()) / "spectator", dir / "spectator", fs::copy_options::recursive);
  }
  ~ContentErrorsTest() override { fs::remove_all(dir); }

  fs::path file(const std::string& name) const { return dir / "fighter" / name; }
  // Throws if the text is not JSON, so a case edits a file before spoiling its syntax, not after.
  json read(const std::string& name) const {
    std::ifstream in(file(name));
    return json::parse(in);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before load() reads it.
  void writeText(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }
  void write(const std::string& name, const json& j) const { writeText(name, j.dump(1)); }

  // Loads the scratch assets and returns the error.
  engine::AssetError load() const {
    // Only AssetError is caught; another exception leaves the helper and fails the test. If
    // nothing is thrown, a failure is recorded and a blank error returned, so that the caller's
    // loop can go on to its other cases.
    try {
      game::FighterContent c(dir.string());
    } catch (const engine::AssetError& e) {
      return e;
    }
    ADD_FAILURE() << "the content loaded";
    return engine::AssetError("", "", "");
  }

  fs::path dir;
};

// The untouched copy must load, or an error in the other tests would prove nothing about the fault
// they plant.
TEST_F(ContentErrorsTest, TheRealContentLoads) { EXPECT_NO_THROW(game::FighterContent c(dir.string())); }

// Each case plants one fault and states where the error must point. A case that edits a controller
// also removes what would refer to the changed part, so that the planted fault is the one
// reported.
TEST_F(ContentErrorsTest, EachFaultNamesFilePlaceAndReason) {
  struct Case {
    const char* what;
    std::function<void(ContentErrorsTest&)> spoil;
    const char* file;    // the file named
    const char* place;   // found in the place (empty: the whole file)
    const char* reason;  // found in the reason
  } cases[] = {
      {"a clip the controller plays is missing", [](ContentErrorsTest& t) { fs::remove(t.file("jab.clip.json")); },
       "fighter.controller.json", "clip", "jab"},
      {"a clip is not JSON", [](ContentErrorsTest& t) { t.writeText("hook.clip.json", "{\"skeleton\": \"humanoid\", \"length\": "); },
       "hook.clip.json", "line", ""},
      {"an event names a message no fighter component takes",
       [](ContentErrorsTest& t) {
         // Only the first event is changed, which is why the expected place carries index 0.
         json j = t.read("cross.clip.json");
         j["events"][0]["message"] = "ThrowTowel";
         t.write("cross.clip.json", j);
       },
       "cross.clip.json", "events[0]", "ThrowTowel"},
      {"a state the fighter is tested in is gone",
       [](ContentErrorsTest& t) {
         // The state is left out of the list, and the second transition of "Fall" is erased so
         // that none leads to the missing state. The error must then come from the list of
         // required states, not from a dangling transition.
         json j = t.read("fighter.controller.json");
         json states = json::array();
         for (auto& s : j["states"])
           if (s["name"] != "GetUpProne") states.push_back(s);
         for (auto& s : states)
           if (s["name"] == "Fall") s["transitions"].erase(1);
         j["states"] = states;
         t.write("fighter.controller.json", j);
       },
       "fighter.controller.json", "states", "GetUpProne"},
      {"a parameter has the wrong kind",
       [](ContentErrorsTest& t) {
         // The new type needs a matching default. The expected place holds index 14 and the erased
         // transition index 1, so reordering the parameters or the transitions of the first state
         // in the asset means changing this case.
         json j = t.read("fighter.controller.json");
         for (auto& p : j["parameters"])
           if (p["name"] == "Intro2") p["type"] = "bool", p["default"] = false;
         j["states"][0]["transitions"].erase(1);  // the Intro2 transition of "Locomotion"
         t.write("fighter.controller.json", j);
       },
       "fighter.controller.json", "parameters[14].type", "Intro2"},
      {"the body's controller is missing", [](ContentErrorsTest& t) { fs::remove(t.file("body.controller.json")); },
       "body.controller.json", "", "missing"},
      {"the fighter folder is missing", [](ContentErrorsTest& t) { fs::remove_all(t.dir / "fighter"); }, "fighter", "", "no such folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fighter folder for each case; otherwise the faults would pile up and an earlier one
    // could be reported. No case touches the other two folders, so they stay.
    fs::remove_all(dir / "fighter");
    fs::copy(fs::path(engine::assetsDir()) / "fighter", dir / "fighter", fs::copy_options::recursive);
    c.spoil(*this);
    const engine::AssetError e = load();
    // Compared by its end, because the front of the path is the scratch folder and differs between
    // runs.
    EXPECT_TRUE(e.file().ends_with(c.file)) << e.what();
    // Tests the first character: an empty string takes the other branch, where the place must be
    // exactly empty instead of merely containing a text.
    if (*c.place) {
      EXPECT_NE(e.place().find(c.place), std::string::npos) << e.what();
    } else {
      EXPECT_EQ(e.place(), "") << e.what();
    }
    EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(e.file() + ": "), std::string::npos);
  }
}

// Every spectator's animator plays the spectator controller, and CrowdState sets its three
// parameters: a controller without it, or without one of them, stops the load.
TEST_F(ContentErrorsTest, ASpectatorControllerThatCannotTakeTheCrowdsValuesIsReported) {
  const fs::path controller = dir / "spectator" / "spectator.controller.json";
  struct Case {
    const char* what;
    const char* drop;    // the parameter taken out; nullptr removes the controller
    const char* place;
    const char* reason;
  } cases[] = {
      {"no \"Clap\"", "Clap", "parameters", "\"Clap\""},
      {"no \"animID\"", "animID", "parameters", "\"animID\""},
      {"no controller", nullptr, "", "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "spectator");
    fs::copy(fs::path(engine::assetsDir()) / "spectator", dir / "spectator", fs::copy_options::recursive);
    // With a name the controller is edited and written back; with nullptr the whole file goes.
    if (c.drop) {
      json j = json::parse(std::ifstream(controller));
      json kept = json::array();
      for (auto& p : j["parameters"])
        if (p["name"] != c.drop) kept.push_back(p);
      j["parameters"] = kept;
      // Conditions on the dropped parameter go too, so that the file itself stays sound.
      for (auto& s : j["states"]) {
        json transitions = json::array();
        for (auto& t : s["transitions"]) {
          json conditions = json::array();
          for (auto& k : t["conditions"])
            if (k["parameter"] != c.drop) conditions.push_back(k);
          t["conditions"] = conditions;
          // A transition left without conditions is dropped. One that asked only for "Clap"
          // disappears, while one that also asked for another parameter keeps that condition.
          if (!conditions.empty()) transitions.push_back(t);
        }
        s["transitions"] = transitions;
        // contains() comes first because operator[] on a json object that can be changed would add
        // the missing key. A state blended by the dropped parameter gets a single clip, so that it
        // still has something to play.
        if (s.contains("blendTree") && s["blendTree"]["parameter"] == c.drop) {
          s.erase("blendTree");
          s["clip"] = "sitUpright";
        }
      }
      std::ofstream(controller) << j.dump(1);
    } else {
      fs::remove(controller);
    }
    const engine::AssetError e = load();
    EXPECT_TRUE(e.file().ends_with("spectator/spectator.controller.json")) << e.what();
    // An exact comparison, unlike the search in the fighter cases: the error points at the
    // parameter list as a whole, without an index.
    EXPECT_EQ(e.place(), c.place) << e.what();
    EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
  }
}

}  // namespace
