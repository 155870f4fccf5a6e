// Pose jobs (sampling, blending, local to model, two-bone IK, look-at) and the animator's IK
// pass.
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/BlendingJob.h"
#include "engine/anim/JsonCursor.h"
#include "engine/anim/LocalToModelJob.h"
#include "engine/anim/LookAtJob.h"
#include "engine/anim/SamplingJob.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/TwoBoneIKJob.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "tests/engine/anim/Actor.h"
#include "tests/engine/anim/GoalSetter.h"
#include "tests/engine/anim/TempFolder.h"

namespace anim_test {
namespace {

using engine::BoneTransform;

// ---------------------------------------------------------------- two-bone IK

// A shoulder at the origin, an upper bone of 1 along +X and a lower bone of 0.8, the elbow
// either straight or already bent.
struct Chain {
  // Each entry is the index of that bone's parent, -1 for the root: shoulder, elbow, wrist.
  std::vector<int> parents{-1, 0, 1};
  std::vector<BoneTransform> local;
  // Sized up front because refresh() hands this storage to the job to be filled.
  std::vector<BoneTransform> model = std::vector<BoneTransform>(3);

  // The bent start turns the shoulder by 0.4 rad off every main axis and folds the elbow by 1.1
  // rad, which leaves the wrist about 1.54 from the shoulder instead of 1.8. The straight start is
  // the harder case for a solver, since the limb itself then gives no bend plane.
  explicit Chain(bool bent) {
    local.resize(3);
    local[1].translation = {1, 0, 0};
    local[2].translation = {0.8f, 0, 0};
    if (bent) {
      local[0].rotation = glm::angleAxis(0.4f, glm::normalize(glm::vec3(0, 1, 1)));
      local[1].rotation = glm::angleAxis(-1.1f, glm::vec3(0, 0, 1));
    }
    // solve() reads the model matrices, so they have to match the local pose before its first
    // call.
    refresh();
  }
  // A fatal assertion returns from the function it stands in, so it needs a void function and
  // could not stand in the constructor or in solve(). The extra parentheses keep the preprocessor
  // from splitting the braced list at its commas.
  void refresh() { ASSERT_TRUE((engine::LocalToModelJob{parents, local, model}.run())); }
  // Solves for target and applies the corrections; returns whether the job called it reachable.
  bool solve(glm::vec3 target, float weight, glm::vec3 pole = {0, -1, 0}) {
    glm::quat c0, c1;
    bool reached = false;
    engine::TwoBoneIKJob job;
    job.start = &model[0];
    job.middle = &model[1];
    job.end = &model[2];
    job.target = target;
    job.pole = pole;
    job.weight = weight;
    job.startCorrection = &c0;
    job.middleCorrection = &c1;
    job.reached = &reached;
    // EXPECT rather than ASSERT, because this function returns a value.
    EXPECT_TRUE(job.run());
    // The corrections multiply from the right, so each is a turn in its joint's own space, applied
    // before the joint's present rotation. The model matrices go stale here until refresh() runs.
    local[0].rotation *= c0;
    local[1].rotation *= c1;
    refresh();
    return reached;
  }
};

// A target and the starting pose it is tried from. To count as reachable, the target must lie
// between 0.2 (1 - 0.8) and 1.8 (1 + 0.8) from the shoulder.
struct ReachCase {
  glm::vec3 target;
  bool bent;
};

class TwoBoneIK : public ::testing::TestWithParam<ReachCase> {};

TEST_P(TwoBoneIK, ReachesAReachableGoal) {
  Chain c(GetParam().bent);
  const glm::vec3 target = GetParam().target;
  EXPECT_TRUE(c.solve(target, 1.0f));
  // Checked apart from the returned flag, so a job that merely claims success still fails.
  EXPECT_LT(glm::length(c.model[2].translation - target), 1e-4f);
  // The bones keep their lengths.
  EXPECT_NEAR(glm::length(c.model[1].translation - c.model[0].translation), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(c.model[2].translation - c.model[1].translation), 0.8f, 1e-5f);
}

// Distances run from 0.3, almost fully folded, through 0.7, 0.87, 1.2, 1.41 and 1.5 to 1.79,
// almost straight. The prefix makes this suite "Targets/TwoBoneIK", which keeps it apart from the
// plain TwoBoneIK tests below although they share the name.
INSTANTIATE_TEST_SUITE_P(Targets, TwoBoneIK,
                         ::testing::Values(ReachCase{{1, 1, 0}, false}, ReachCase{{0.5f, 0.5f, 0.5f}, false},
                                           ReachCase{{1.79f, 0, 0}, false}, ReachCase{{0, 1.5f, 0}, true},
                                           ReachCase{{-0.3f, -0.2f, 0.6f}, true}, ReachCase{{0.3f, 0, 0}, false},
                                           ReachCase{{0, 0, -1.2f}, true}));

// The targets are 5, 10 and about 2.18 away, past the full reach of 1.8. The limb must then lie on
// the line to the target, with the elbow at 1 and the wrist at 1.8, whether it began straight or
// bent.
TEST(TwoBoneIK, PointsStraightAtAnUnreachableGoal) {
  for (glm::vec3 target : {glm::vec3(5, 0, 0), glm::vec3(0, 0, -10), glm::vec3(1.5f, 1.5f, 0.5f)}) {
    for (bool bent : {false, true}) {
      Chain c(bent);
      EXPECT_FALSE(c.solve(target, 1.0f));
      glm::vec3 dir = glm::normalize(target);
      EXPECT_LT(glm::length(c.model[1].translation - dir * 1.0f), 1e-4f);
      EXPECT_LT(glm::length(c.model[2].translation - dir * 1.8f), 1e-4f);
    }
  }
}

TEST(TwoBoneIK, BendsTowardThePole) {
  for (glm::vec3 pole : {glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, -1)}) {
    Chain c(false);
    c.solve({1.2f, 0, 0}, 1.0f, pole);
    glm::vec3 elbow = c.model[1].translation;
    glm::vec3 off = elbow - glm::vec3(elbow.x, 0, 0);
    EXPECT_GT(glm::dot(glm::normalize(off), glm::normalize(pole - glm::vec3(pole.x, 0, 0))), 0.999f);
  }
}

// Weight zero is compared exactly: the corrections must leave the wrist's position bit for bit the
// same. Half weight has no exact expected place, so the test asks that the wrist has left its
// start and still falls short of the goal.
TEST(TwoBoneIK, WeightZeroLeavesTheChainAndHalfWeightGoesPartWay) {
  Chain c(true);
  const glm::vec3 before = c.model[2].translation;
  c.solve({0, 1.5f, 0}, 0.0f);
  EXPECT_EQ(c.model[2].translation, before);
  Chain d(true);
  d.solve({0, 1.5f, 0}, 0.5f);
  float moved = glm::length(d.model[2].translation - before);
  EXPECT_GT(moved, 0.05f);
  EXPECT_GT(glm::length(d.model[2].translation - glm::vec3(0, 1.5f, 0)), 0.05f);
}

// ---------------------------------------------------------------- look-at, blending, sampling

TEST(LookAtJob, TurnsTheForwardAxisOntoTheTargetWithinItsLimit) {
  struct Case {
    glm::vec3 target;
    float maxDegrees;
    // A negative value marks a case stopped by its limit. There the turn made is compared with
    // maxDegrees instead of the angle left over.
    float expectedAngleLeft;  // degrees between forward and target afterwards
  };
  BoneTransform joint{engine::eulerDegrees(10, 20, 5), {0, 1.5f, 0}};
  // The last target must start more than 30 degrees off the forward axis, or the limit would not
  // come into play.
  for (const Case& c : {Case{{1, 2, 3}, 180, 0}, Case{{0, 1.5f, -4}, 180, 0}, Case{{-3, 1.5f, 0.2f}, 30, -1}}) {
    glm::quat fix;
    engine::LookAtJob job{&joint, {0, 0, 1}, c.target, 1.0f, glm::radians(c.maxDegrees), &fix};
    ASSERT_TRUE(job.run());
    // As with the two-bone job, the correction is a turn in the joint's own space and goes on the
    // right.
    glm::quat r = joint.rotation * fix;
    glm::vec3 fwd = r * glm::vec3(0, 0, 1);
    glm::vec3 want = glm::normalize(c.target - joint.translation);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. Near 1 acos is also coarse: one float step below it already reads as about
    // 0.02 degrees, so the tolerance is 0.05.
    float angle = glm::degrees(std::acos(std::clamp(glm::dot(fwd, want), -1.0f, 1.0f)));
    float before = glm::degrees(std::acos(std::clamp(glm::dot(joint.rotation * glm::vec3(0, 0, 1), want), -1.0f, 1.0f)));
    if (c.expectedAngleLeft >= 0) EXPECT_NEAR(angle, 0.0f, 0.05f);
    else EXPECT_NEAR(before - angle, c.maxDegrees, 0.05f) << "turns exactly by the limit";
  }
}

// Weights 1 and 3 are normalized by their sum: x = (0 * 1 + 4 * 3) / 4 = 3, and the turn is about
// (0.2 + 3 * 0.6) / 4 = 0.5 rad. Were the negated quaternion added without flipping its sign, the
// turn would come out near 0.8.
TEST(BlendingJob, WeightsTranslationsAndTakesTheShortArc) {
  std::vector<BoneTransform> a(1), b(1), rest(1), out(1);
  a[0] = {glm::angleAxis(0.2f, glm::vec3(0, 1, 0)), {0, 0, 0}};
  b[0] = {-glm::angleAxis(0.6f, glm::vec3(0, 1, 0)), {4, 0, 0}};  // the same turn as +q
  engine::BlendingJob::Layer layers[] = {{a, 1.0f}, {b, 3.0f}};
  ASSERT_TRUE((engine::BlendingJob{layers, rest, out}.run()));
  EXPECT_NEAR(out[0].translation.x, 3.0f, 1e-5f);
  EXPECT_NEAR(glm::angle(out[0].rotation), 0.5f, 0.01f);
  // The output still holds x = 3 from the run above, so this also shows that a blend without
  // weight writes the rest pose rather than leaving the output alone.
  engine::BlendingJob::Layer none[] = {{a, 0.0f}};
  ASSERT_TRUE((engine::BlendingJob{none, rest, out}.run()));
  EXPECT_EQ(out[0].translation, rest[0].translation) << "no weight: the rest pose";
  engine::BlendingJob::Layer bad[] = {{a, -1.0f}};
  EXPECT_FALSE((engine::BlendingJob{bad, rest, out}.validate()));
}

TEST(SamplingJob, InterpolatesEachKindAndWrapsLoops) {
  TempFolder dir;
  // Writes a clip with three head keys: 0 degrees at 0 s, 40 at 0.25 s and 80 at 0.75 s. The
  // uneven spacing and the gap before the end at 1 s tell interpolation, holding and wrapping
  // apart.
  auto clip = [&](const char* name, const char* interp, bool loop) {
    dir.write(std::string(name) + ".clip.json",
              std::string(R"({"skeleton": "humanoid", "length": 1, "loop": )") + (loop ? "true" : "false") +
                  R"(, "interpolation": ")" + interp +
                  R"(", "tracks": {"head": {"rotation": [{"t": 0, "euler": [0, 0, 0]}, {"t": 0.25, "euler": [0, 40, 0]},
                     {"t": 0.75, "euler": [0, 80, 0]}]}}})");
  };
  clip("lin", "linear", false);
  clip("stp", "step", false);
  clip("smo", "smooth", false);
  clip("wrap", "linear", true);
  engine::AnimLibrary lib({&EventRecorder::kMessages});
  // The temporary folder holds nothing but clips; the "humanoid" skeleton they name comes from the
  // assets.
  lib.loadFolder(assetsDir() + "/anim");
  lib.loadFolder(dir.path());
  const int head = lib.requireSkeleton("humanoid").findBone("head");
  struct Case {
    const char* clip;
    float time;
    float yawDegrees;
  };
  // Linear at 0.125 is halfway from 0 to 40, so 20; at 0.9 it holds the last key. Step keeps 40
  // until the key at 0.75 is reached. The loop runs from 80 at 0.75 back to 0 at 1.0, so 0.875
  // gives 40, while 0.1 gives 0.1 / 0.25 * 40 = 16.
  const Case cases[] = {
      {"lin", 0.125f, 20}, {"lin", 0.5f, 60},  {"lin", 0.9f, 80},   {"stp", 0.7f, 40}, {"stp", 0.75f, 80},
      {"smo", 0.25f, 40},  {"smo", 0.75f, 80}, {"wrap", 0.875f, 40}, {"wrap", 0.1f, 16},
  };
  // One entry per bone of the humanoid; a shorter span is refused, as the last check shows.
  std::vector<BoneTransform> pose(17);
  for (const Case& c : cases) {
    engine::SamplingJob job{&lib.requireClip(c.clip), c.time, pose};
    ASSERT_TRUE(job.run());
    // The keys turn about a single axis by positive amounts, so the quaternion's unsigned angle is
    // the yaw.
    float yaw = glm::degrees(glm::angle(pose[static_cast<std::size_t>(head)].rotation));
    EXPECT_NEAR(yaw, c.yawDegrees, 0.2f) << c.clip << " at " << c.time;
  }
  // Smooth passes its keys without overshooting a monotone run much.
  engine::SamplingJob mid{&lib.requireClip("smo"), 0.5f, pose};
  ASSERT_TRUE(mid.run());
  float y = glm::degrees(glm::angle(pose[static_cast<std::size_t>(head)].rotation));
  EXPECT_GT(y, 40.0f);
  EXPECT_LT(y, 80.0f);
  // Room for 3 bones where the skeleton has 17 must be refused before anything is written.
  EXPECT_FALSE((engine::SamplingJob{&lib.requireClip("lin"), 0.5f, std::span<BoneTransform>(pose.data(), 3)}.validate()));
}

// ---------------------------------------------------------------- the animator's IK pass

struct IKActor : Actor {
  GoalSetter* goals;
  IKActor() {
    // Moved and turned away from the origin, so that world and model space differ and a goal used
    // in the wrong space would miss.
    object->transform().setPosition({2, 0, -1});
    object->transform().setRotation(engine::eulerDegrees(0, 30, 0));
    goals = &object->addComponent<GoalSetter>();
  }
  // Takes the bone's +Z as forward and joins the object's rotation with the one in the model
  // matrix. The cast to a quaternion presumes a matrix without scale.
  glm::vec3 boneWorldForward(int bone) const {
    return object->transform().rotation() *
           glm::quat_cast(animator->modelPose()[static_cast<std::size_t>(bone)]) * glm::vec3(0, 0, 1);
  }
};

// Shows a hidden object during its frame step, as a knock-out shows the fighter's body.
class Shower : public engine::Component {
  ENGINE_COMPONENT(Shower)
 public:
  engine::GameObject* target = nullptr;

 protected:
  void onFrame() override {
    if (target) target->setActive(true);
    // Cleared so that the object is shown once and later frames do nothing.
    target = nullptr;
  }
};

// An animated object shown in the middle of a frame is drawn at that frame's end in its first
// pose, never its rest pose, though its animator starts only next frame.
TEST(AnimationSystem, AnObjectShownMidFrameIsPosedByTheFramesEnd) {
  Actor a;
  a.frame(0.05f);
  engine::GameObject& body = a.world.create("body");
  auto& anim = body.addComponent<engine::Animator>();
  anim.setController(&playground().requireController("playground"));
  // Hidden before any frame runs, so the animator has had no chance to start when the shower shows
  // it.
  body.setActive(false);
  a.world.create("shower").addComponent<Shower>().target = &body;
  a.frame(0.05f);
  ASSERT_TRUE(body.activeSelf());
  // Guards the point of the test: had the animator already started, its pose would prove nothing
  // about objects shown mid-frame.
  ASSERT_FALSE(anim.isStarted());
  ASSERT_EQ(anim.modelPose().size(), a.animator->modelPose().size());
  // The first pose of the default state at time 0.
  Actor reference;
  // A fresh actor stepped by zero time stands at the start of its default state; the first actor
  // has already played on and cannot serve.
  reference.frame(0.0f);
  for (std::size_t i = 0; i < anim.modelPose().size(); ++i)
    EXPECT_EQ(anim.modelPose()[i], reference.animator->modelPose()[i]) << "bone " << i;
}

TEST(AnimatorIK, HandReachesAWorldGoalWithin1e4) {
  IKActor a;
  a.run(0.1f, 0.05f);
  // Turning the arm's joints leaves the shoulder in place, so one reading serves as the base for
  // the three goals. The offsets are 0.37 to 0.5 long and must stay within the arm's reach.
  const glm::vec3 shoulder = a.animator->boneWorldPosition("upperArm.R");
  for (glm::vec3 offset : {glm::vec3(0.1f, -0.2f, 0.4f), glm::vec3(-0.2f, 0.1f, 0.3f), glm::vec3(0.3f, -0.4f, 0.0f)}) {
    glm::vec3 target = shoulder + a.object->transform().rotation() * offset;
    // Starts each round from empty goals, so nothing set for the round before carries over.
    a.goals->goals = {};
    a.goals->goals.setHandPosition(engine::IKHand::Right, target);
    a.goals->goals.setHandPositionWeight(engine::IKHand::Right, 1.0f);
    a.frame(0.05f);
    EXPECT_LT(glm::length(a.animator->boneWorldPosition("hand.R") - target), 1e-4f);
  }
  EXPECT_GT(a.goals->requests, 0);
  EXPECT_FLOAT_EQ(a.animator->lastIKGoals().hand(engine::IKHand::Right).positionWeight, 1.0f);
}

// Both actors stand in the same place and take the same input and steps, differing just in their
// goals. The poses are compared exactly, so a goal without weight must not disturb even the last
// bit.
TEST(AnimatorIK, WeightZeroOrNoGoalsLeaveThePoseAsSampled) {
  IKActor withGoals;
  Actor plain;
  plain.object->transform().setPosition({2, 0, -1});
  plain.object->transform().setRotation(engine::eulerDegrees(0, 30, 0));
  withGoals.goals->goals.setHandPosition(engine::IKHand::Left, {0, 3, 0});
  withGoals.goals->goals.setHandRotation(engine::IKHand::Left, engine::eulerDegrees(40, 0, 0));
  withGoals.goals->goals.setLookAtPosition({5, 1, 5});
  // Weights stay 0 (and negative ones clamp to 0).
  withGoals.goals->goals.setHandPositionWeight(engine::IKHand::Left, -2.0f);
  for (Actor* a : {static_cast<Actor*>(&withGoals), &plain}) {
    a->animator->setFloat("Y", 1.0f);
    a->run(0.5f, 0.05f);
  }
  ASSERT_EQ(withGoals.animator->modelPose().size(), 17u);
  EXPECT_EQ(withGoals.animator->modelPose(), plain.animator->modelPose());
}

TEST(AnimatorIK, LookAtAndHandRotationGoals) {
  IKActor a;
  const engine::Skeleton& skel = *a.animator->skeleton();
  a.run(0.1f, 0.05f);
  // Read before the goals are set. The look-at turns the head about this point, so the direction
  // to the target can still be measured from it afterwards.
  const glm::vec3 head = a.animator->boneWorldPosition("head");
  const glm::vec3 target = head + a.object->transform().rotation() * glm::vec3(0.8f, 0.3f, 2.0f);
  const glm::quat handGoal = engine::eulerDegrees(10, -70, 20);
  a.goals->goals.setLookAtPosition(target);
  a.goals->goals.setLookAtWeight(1.0f);
  a.goals->goals.setHandRotation(engine::IKHand::Left, handGoal);
  a.goals->goals.setHandRotationWeight(engine::IKHand::Left, 1.0f);
  a.frame(0.05f);
  glm::vec3 fwd = a.boneWorldForward(skel.findBone("head"));
  // A dot product of 0.99999 allows about a quarter of a degree.
  EXPECT_GT(glm::dot(glm::normalize(fwd), glm::normalize(target - head)), 0.99999f);
  // The goal is a world rotation, so the object's own turn has to be put in front of the bone's
  // model rotation before comparing.
  glm::quat hand = a.object->transform().rotation() *
                   glm::quat_cast(a.animator->modelPose()[static_cast<std::size_t>(skel.findBone("hand.L"))]);
  EXPECT_LT(engine::angleDegrees(hand, handGoal), 0.05f);
}

// ---------------------------------------------------------------- failed jobs

// A shoulder-elbow-wrist arm with its right-hand chain; the elbow's offset from the shoulder
// and an extra finger bone are what the tests vary.
std::string armSkeleton(const char* elbowOffset, bool finger) {
  // The offset is pasted in as JSON text, such as "[0.3, 0, 0]". The finger comes last, so the
  // other three bones keep their indices with or without it.
  return std::string(R"({"bones": [{"name": "shoulder", "parent": null, "offset": [0, 1.5, 0]},
    {"name": "elbow", "parent": "shoulder", "offset": )") + elbowOffset + R"(},
    {"name": "wrist", "parent": "elbow", "offset": [0.3, 0, 0]})" +
         (finger ? R"(, {"name": "finger", "parent": "wrist", "offset": [0.1, 0, 0]})" : "") +
         R"(], "ik": {"rightHand": {"chain": ["shoulder", "elbow", "wrist"]}}})";
}

// The arm swinging its elbow in a loop, read straight from text and owned here, so that a
// test can change the skeleton beneath the animator that plays it. Error lines of the log are
// kept.
struct ArmRig {
  // Members are built in this order and destroyed in reverse: the skeleton, clip and controller
  // stand before the world because the animator in it uses them until it is gone.
  engine::Skeleton skeleton;
  engine::AnimClip clip;
  engine::AnimController controller;
  engine::World world;
  engine::GameObject& object = world.create("arm");
  engine::Animator& animator = object.addComponent<engine::Animator>();
  GoalSetter& goals = object.addComponent<GoalSetter>();
  std::vector<std::string> errors;

  explicit ArmRig(const char* elbowOffset) {
    // The skeleton comes first, since the clip and the controller are parsed against this member.
    skeleton = read<engine::Skeleton>(armSkeleton(elbowOffset, false));
    clip = read<engine::AnimClip>(R"({"length": 1, "loop": true, "tracks": {"elbow": {"rotation":
      [{"t": 0, "euler": [0, 0, 0]}, {"t": 0.5, "euler": [0, 0, 60]}]}}})");
    controller = read<engine::AnimController>(R"({"defaultState": "Swing", "states": [{"name": "Swing", "clip": "swing"}]})");
    world.log().setStderr(false);
    // Captures this, as does the controller's clip lookup in read(), so a rig has to stay where it
    // was built.
    world.log().addListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    animator.setController(&controller);
  }
  // Clips and controllers are parsed against the skeleton as it is at the time of the call, so
  // after replacing the skeleton they can be read anew to fit it. The controller's lookup ignores
  // the name asked for and answers with the rig's one clip.
  template <class T>
  T read(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text);
    const std::string file = "arm";
    const engine::JsonCursor at(doc, file);
    // The branches return different types, so the choice must be made at compile time for each T.
    if constexpr (std::is_same_v<T, engine::Skeleton>) return engine::Skeleton::parse("arm", at);
    else if constexpr (std::is_same_v<T, engine::AnimClip>) return engine::AnimClip::parse("swing", at, skeleton, {});
    else return engine::AnimController::parse("swinger", at, skeleton, [this](std::string_view) { return &clip; });
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.tick(0.1f);
  }
};

TEST(FailedJob, IsReportedOnceAndTheLastGoodPoseStays) {
  ArmRig rig("[0.3, 0, 0]");
  rig.run(3);
  const std::vector<glm::mat4> good = rig.animator.modelPose();
  const glm::vec3 wrist = rig.animator.boneWorldPosition("wrist");
  ASSERT_EQ(good.size(), 3u);
  // The clip's skeleton grows a bone the animator's pose has no room for: sampling fails.
  rig.skeleton = rig.read<engine::Skeleton>(armSkeleton("[0.3, 0, 0]", true));
  // Four failing frames must add a single error line between them.
  rig.run(4);
  EXPECT_EQ(rig.animator.modelPose(), good);
  EXPECT_EQ(rig.animator.boneWorldPosition("wrist"), wrist);
  // The new bone has no entry in the kept pose, so its position falls back to that of the object.
  EXPECT_EQ(rig.animator.boneWorldPosition("finger"), rig.object.transform().position());
  // ASSERT, because the loop below reads the first error.
  ASSERT_EQ(rig.errors.size(), 1u);
  for (const char* part : {"\"arm\"", "controller \"swinger\"", "state \"Swing\"", "clip \"swing\""})
    EXPECT_NE(rig.errors[0].find(part), std::string::npos) << part << " missing in: " << rig.errors[0];

  // Content read again for the skeleton as it is now, and set again: the arm plays on.
  rig.clip = rig.read<engine::AnimClip>(R"({"length": 1, "loop": true})");
  rig.animator.setController(&rig.controller);
  rig.run(1);
  EXPECT_EQ(rig.animator.modelPose().size(), 4u);
  EXPECT_EQ(rig.errors.size(), 1u);
}

// The elbow sits on the shoulder, so the upper bone has length 0 and gives the solver no direction
// to turn. The rig without goals shows the sampled pose to compare with.
TEST(FailedJob, AnIKChainWithoutLengthIsReportedAndItsHandLeftAsSampled) {
  ArmRig reaching("[0, 0, 0]"), plain("[0, 0, 0]");
  reaching.goals.goals.setHandPosition(engine::IKHand::Right, {0.2f, 1.2f, 0.3f});
  reaching.goals.goals.setHandPositionWeight(engine::IKHand::Right, 1.0f);
  reaching.run(5);
  plain.run(5);
  // One line for five failing frames; it must name the hand and the bone at fault.
  ASSERT_EQ(reaching.errors.size(), 1u);
  EXPECT_NE(reaching.errors[0].find("right hand"), std::string::npos) << reaching.errors[0];
  EXPECT_NE(reaching.errors[0].find("\"elbow\""), std::string::npos) << reaching.errors[0];
  ASSERT_EQ(reaching.animator.modelPose().size(), 3u);
  EXPECT_EQ(reaching.animator.modelPose(), plain.animator.modelPose());
  // The same skeleton without a goal logs nothing: the missing length matters once the chain is
  // asked to reach.
  EXPECT_TRUE(plain.errors.empty());
}

}  // namespace
}  // namespace anim_test
