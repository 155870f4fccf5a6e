// Loading the shipped skeleton and playground, and refusing malformed files with their place.
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/AssetError.h"
#include "engine/anim/Skeleton.h"
#include "tests/engine/anim/Actor.h"
#include "tests/engine/anim/TempFolder.h"

namespace anim_test {
namespace {

TEST(Loading, HumanoidSkeletonMatchesItsBodyProportions) {
  const engine::Skeleton& s = playground().requireSkeleton("humanoid");
  ASSERT_EQ(s.boneCount(), 17u);
  // Rest positions in model space (no rest rotations), as fractions of the 1.8 m height.
  std::vector<engine::BoneTransform> model(17);
  // One pass in index order is enough because a parent comes before its children; the loader
  // refuses a skeleton whose bone names a later one as its parent.
  for (std::size_t i = 0; i < 17; ++i) {
    const auto& b = s.bone(i);
    // A negative parent marks a root, which starts from the origin. With no rest rotations, adding
    // offsets down the chain gives the model position without any matrices.
    model[i].translation = (b.parent < 0 ? glm::vec3(0) : model[static_cast<std::size_t>(b.parent)].translation) + b.rest.translation;
  }
  struct Case {
    const char* bone;
    glm::vec3 position;  // fractions of the height
  };
  // Right-hand bones lie on +x and left-hand ones on -x. The head, for example, must come out at
  // 0.870 * 1.8 = 1.566 m.
  for (const Case& c : {Case{"hips", {0, 0.530f, 0}}, Case{"head", {0, 0.870f, 0}}, Case{"upperArm.R", {0.1295f, 0.818f, 0}},
                        Case{"hand.L", {-0.4615f, 0.818f, 0}}, Case{"shin.R", {0.0955f, 0.285f, 0}},
                        Case{"foot.L", {-0.0955f, 0.039f, 0}}}) {
    int i = s.findBone(c.bone);
    // A negative index means the bone was not found, so the test has to stop here before it
    // indexes the array with it.
    ASSERT_GE(i, 0) << c.bone;
    glm::vec3 p = model[static_cast<std::size_t>(i)].translation / 1.8f;
    EXPECT_NEAR(glm::length(p - c.position), 0.0f, 1e-5f) << c.bone;
  }
  EXPECT_TRUE(s.hand(engine::IKHand::Left).valid());
  EXPECT_TRUE(s.lookAt().valid());
}

// Checks a few landmarks of the loaded controller rather than its whole content; the default state
// is held as an index into the state list.
TEST(Loading, PlaygroundControllerCarriesItsStatesAndParameters) {
  const engine::AnimController& c = playground().requireController("playground");
  EXPECT_EQ(c.states()[static_cast<std::size_t>(c.defaultState())].name, "Locomotion");
  EXPECT_EQ(c.states()[0].leaves.size(), 5u);
  EXPECT_GE(c.findParameter("Attacking"), 0);
  EXPECT_EQ(playground().requireClip("punch").events().size(), 3u);
  // The require form throws for a name the library lacks, where the plain lookup used further down
  // returns null.
  EXPECT_THROW(playground().requireClip("kick"), std::invalid_argument);
}

// ---------------------------------------------------------------- malformed files

const char* kGoodClip = R"({"skeleton": "humanoid", "length": 1, "loop": true,
  "tracks": {"head": {"rotation": [{"t": 0, "euler": [0, 0, 0]}]}},
  "curves": {"Lift": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]}})";

// Wraps the given members in a controller that is otherwise valid. The text must start at a member
// and leave the closing brace to this function. Lift is declared because the good clip has a curve
// of that name, and a controller using the clip without that parameter is refused.
std::string controllerWith(const std::string& statesAndMore) {
  return R"({"skeleton": "humanoid", "parameters": [{"name": "Lift", "type": "float"}, {"name": "Go", "type": "trigger"},
    {"name": "On", "type": "bool"}], "defaultState": "A", )" + statesAndMore + "}";
}

// One broken file and the error it must raise. The file name's ending tells the loader what kind
// of asset it is.
struct BadCase {
  const char* name;
  const char* file;
  std::string text;
  const char* place;   // expected AssetError::place()
  const char* reason;  // a part of AssetError::reason()
};

const BadCase kBadCases[] = {
    {"SyntaxError", "broken.clip.json", "{\"skeleton\": \"humanoid\",\n  \"length\": 1,,\n}", "line 2, column 15",
     "syntax error"},
    {"NumberPastADouble", "big.clip.json", "{\"skeleton\": \"humanoid\",\n  \"length\": 1e400}", "line 2, column 13",
     "number overflow"},
    {"UnknownBone", "x.clip.json", R"({"skeleton": "humanoid", "length": 1, "tracks": {"elbow.R": {"rotation": [{"t": 0, "euler": [0, 0, 0]}]}}})",
     "tracks.elbow.R", "unknown bone \"elbow.R\""},
    {"UnknownSkeleton", "x.clip.json", R"({"skeleton": "quadruped", "length": 1})", "skeleton", "unknown skeleton"},
    {"NegativeLength", "x.clip.json", R"({"skeleton": "humanoid", "length": -0.5})", "length", "above 0"},
    {"KeyOutsideClip", "x.clip.json",
     R"({"skeleton": "humanoid", "length": 1, "tracks": {"head": {"rotation": [{"t": 0, "euler": [0, 0, 0]}, {"t": 1.5, "euler": [0, 0, 0]}]}}})",
     "tracks.head.rotation[1].t", "outside the clip"},
    {"KeysOutOfOrder", "x.clip.json",
     R"({"skeleton": "humanoid", "length": 1, "curves": {"Lift": [{"t": 0.5, "v": 0}, {"t": 0.5, "v": 1}]}})",
     "curves.Lift[1].t", "increase strictly"},
    {"EventOutsideClip", "x.clip.json", R"({"skeleton": "humanoid", "length": 1, "events": [{"t": 1.01, "message": "Done"}]})",
     "events[0].t", "outside the clip"},
    {"UnknownMessage", "x.clip.json", R"({"skeleton": "humanoid", "length": 1, "events": [{"t": 0.5, "message": "Explode"}]})",
     "events[0].message", "no component accepts the message \"Explode\""},
    {"WrongArgumentKind", "x.clip.json",
     R"({"skeleton": "humanoid", "length": 1, "events": [{"t": 0.5, "message": "Footstep", "string": "left"}]})",
     "events[0].message", "takes int argument, not string"},
    {"TranslationOffTheRoot", "x.clip.json",
     R"({"skeleton": "humanoid", "length": 1, "tracks": {"head": {"translation": [{"t": 0, "v": [0, 0, 0]}]}}})",
     "tracks.head.translation", "only the root bone"},
    {"UnknownKey", "x.clip.json", R"({"skeleton": "humanoid", "length": 1, "loops": true})", "loops", "unknown key"},
    {"UnknownClip", "c.controller.json", controllerWith(R"("states": [{"name": "A", "clip": "walk"}])"), "states[0].clip",
     "unknown clip \"walk\""},
    {"UnknownStateInTransition", "c.controller.json",
     controllerWith(R"("states": [{"name": "A", "clip": "good", "transitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "trigger"}]}]}])"),
     "states[0].transitions[0].to", "unknown state \"B\""},
    {"UnknownParameterInCondition", "c.controller.json",
     controllerWith(R"("states": [{"name": "A", "clip": "good"}, {"name": "B", "clip": "good", "transitions": [{"to": "A",
       "conditions": [{"parameter": "Go", "mode": "trigger"}, {"parameter": "Jump", "mode": "trigger"}]}]}])"),
     "states[1].transitions[0].conditions[1].parameter", "unknown parameter \"Jump\""},
    {"ConditionOfTheWrongKind", "c.controller.json",
     controllerWith(R"("states": [{"name": "A", "clip": "good", "transitions": [{"to": "A", "conditions": [{"parameter": "On", "mode": "greater", "value": 1}]}]}])"),
     "states[0].transitions[0].conditions[0].mode", "needs a float or int parameter"},
    {"BlendTreeWithoutChildren", "c.controller.json",
     controllerWith(R"("states": [{"name": "A", "blendTree": {"type": "1d", "parameter": "Lift", "children": []}}])"),
     "states[0].blendTree.children", "at least one child"},
    {"UnknownDefaultState", "c.controller.json", R"({"skeleton": "humanoid", "parameters": [{"name": "Lift", "type": "float"}], "defaultState": "Z",
       "states": [{"name": "A", "clip": "good"}]})",
     "defaultState", "unknown state \"Z\""},
    {"CurveWithoutItsParameter", "c.controller.json",
     R"({"skeleton": "humanoid", "defaultState": "A", "states": [{"name": "A", "clip": "good"}]})", "states[0].clip",
     "curve for \"Lift\""},
    {"TransitionTakenEveryFrame", "c.controller.json",
     controllerWith(R"("states": [{"name": "A", "clip": "good", "transitions": [{"to": "A"}]}])"), "states[0].transitions[0]",
     "at least one condition or an exit time"},
    {"SkeletonParentAfterChild", "bad.skeleton.json",
     R"({"bones": [{"name": "root", "parent": null, "offset": [0, 0, 0]}, {"name": "a", "parent": "b", "offset": [0, 1, 0]},
       {"name": "b", "parent": "root", "offset": [0, 1, 0]}]})",
     "bones[1].parent", "unknown parent \"b\""},
};

// Runs the same loading check once for each row of the table above.
class MalformedFile : public ::testing::TestWithParam<BadCase> {};

// Loads a folder holding one good and one broken file into a library that already has the
// humanoid, then checks the error and that the library is unchanged.
TEST_P(MalformedFile, StopsLoadingNamingFilePlaceAndReason) {
  const BadCase& c = GetParam();
  TempFolder dir;
  // The good clip has two uses: the controller cases refer to it, and its absence after the
  // failure shows that a folder is taken whole or not at all.
  dir.write("good.clip.json", kGoodClip);
  dir.write(c.file, c.text);
  // Events are checked against this message table, so the event cases fail for the message they
  // name and not for want of a receiver.
  engine::AnimLibrary lib({&EventRecorder::kMessages});
  // The clips and controllers name the humanoid, so it must be in the library before their folder
  // is read.
  lib.loadFolder(assetsDir() + "/anim");
  // Caught by hand because the parts of the error are compared one by one. FAIL returns from the
  // test if nothing is thrown, and an exception of another type escapes and fails it.
  try {
    lib.loadFolder(dir.path());
    FAIL() << "loaded without complaint";
  } catch (const engine::AssetError& e) {
    EXPECT_EQ(e.file(), dir.path() + "/" + c.file);
    EXPECT_EQ(e.place(), c.place);
    // Matched as a part of the text, so wording around the quoted piece may change without
    // breaking the case.
    EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos);
  }
  // Nothing of the folder is half-loaded, and the library still holds what it had.
  EXPECT_EQ(lib.clip("good"), nullptr);
  EXPECT_EQ(lib.clip("x"), nullptr);
  EXPECT_EQ(lib.controller("c"), nullptr);
  EXPECT_NE(lib.skeleton("humanoid"), nullptr);
}

// The case name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedFile, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the failures and the successes on one library, which also shows that a refused folder
// leaves it able to load the next one.
TEST(Loading, MissingFolderOrEmptyFolderOrDuplicateNameIsAnError) {
  engine::AnimLibrary lib({&EventRecorder::kMessages});
  EXPECT_THROW(lib.loadFolder("/no/such/folder"), engine::AssetError);
  TempFolder empty;
  EXPECT_THROW(lib.loadFolder(empty.path()), engine::AssetError);
  lib.loadFolder(assetsDir() + "/anim");
  try {
    // The same folder again brings in a skeleton name the library already holds, which is an error
    // and not a silent replacement.
    lib.loadFolder(assetsDir() + "/anim");
    FAIL() << "loaded the humanoid twice";
  } catch (const engine::AssetError& e) {
    EXPECT_NE(e.reason().find("already loaded"), std::string::npos);
  }
  TempFolder good;
  good.write("good.clip.json", kGoodClip);
  // The clip has a Lift curve but no controller is present: the curve needs a matching parameter
  // only once a controller uses the clip.
  lib.loadFolder(good.path());
  EXPECT_NE(lib.clip("good"), nullptr);
}

}  // namespace
}  // namespace anim_test
