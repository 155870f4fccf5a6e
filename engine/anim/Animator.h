#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimController.h"
#include "engine/anim/IKGoals.h"
#include "engine/core/Component.h"

namespace engine {

class Skeleton;        // loaded skeleton (Skeleton.h)

// A snapshot of layer 0, tested by state name.
struct AnimatorStateInfo {
  std::string name;             // the current state's name ("" with no controller)
  float normalizedTime = 0.0f;  // playback time / clip length; counts on past 1 (1.5 = midway through a loop's second lap; a one-shot past 1 holds its last pose)
  float length = 0.0f;          // seconds of one lap of the state: its clip's length (a blend tree: its children's lengths averaged by weight)
  bool inTransition = false;    // a cross-fade to another state is running
  std::string nextName;         // the state being faded to, while inTransition
  bool isName(std::string_view n) const { return name == n; }
};

// Plays an animation controller on its object. Each frame, after the frame steps, the
// animation system advances it: transitions, clip time by frame time x speed, animation events
// as messages to this object's components, curves into parameters, root motion onto the
// object's transform, then the pose and the IK request (onIK of this object's components).
class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  Animator();
  ~Animator() override;

  // The content to play; both must outlive the animator (the asset library owns them).
  // Resets the parameters to their defaults and enters the default state at time 0. A null
  // skeleton means the controller's own; a skeleton other than the controller's throws
  // std::invalid_argument. A null controller stops the animator.
  void setController(const AnimController* controller, const Skeleton* skeleton = nullptr);
  const AnimController* controller() const;
  const Skeleton* skeleton() const;

  // Parameters by name: a convenience that finds the handle (below) and uses it. Unknown
  // names, or a name of another kind, throw std::invalid_argument naming the parameter and the
  // controller. A trigger may be read as a bool.
  void setFloat(std::string_view name, float value) { setFloat(parameter(name), value); }
  float getFloat(std::string_view name) const { return getFloat(parameter(name)); }
  void setInt(std::string_view name, int value) { setInt(parameter(name), value); }
  int getInt(std::string_view name) const { return getInt(parameter(name)); }
  void setBool(std::string_view name, bool value) { setBool(parameter(name), value); }
  bool getBool(std::string_view name) const { return getBool(parameter(name)); }
  void setTrigger(std::string_view name) { setTrigger(parameter(name)); }
  void resetTrigger(std::string_view name) { resetTrigger(parameter(name)); }
  bool hasParameter(std::string_view name) const;

  // A parameter found once by name, for code that sets or reads it every frame or every blow:
  // the same value as by name, without the lookup. It holds on this animator for the
  // controller it was found under: after setController, on another animator, or made by
  // default it is stale (isCurrent false). Using a stale handle, or using one as another kind
  // (a trigger may be read as a bool), throws std::invalid_argument naming what went wrong.
  struct Parameter {
    uint64_t generation = 0;
    int index = -1;
    AnimController::ParameterType type = AnimController::ParameterType::Float;
  };
  // No controller, or no parameter of that name: std::invalid_argument naming the parameter
  // and the controller.
  Parameter parameter(std::string_view name) const;
  bool isCurrent(const Parameter& p) const { return p.generation == generation_; }
  // handle itself while it is current, else found again by name into handle; throws as
  // parameter(name) does.
  const Parameter& refresh(Parameter& handle, std::string_view name) const {
    if (!isCurrent(handle)) handle = parameter(name);
    return handle;
  }
  void setFloat(const Parameter& p, float value) { slot(p, PType::Float).f = value; }
  float getFloat(const Parameter& p) const { return slot(p, PType::Float).f; }
  void setInt(const Parameter& p, int value) { slot(p, PType::Int).i = value; }
  int getInt(const Parameter& p) const { return slot(p, PType::Int).i; }
  void setBool(const Parameter& p, bool value) { slot(p, PType::Bool).b = value; }
  bool getBool(const Parameter& p) const { return slot(p, PType::Bool, PType::Trigger).b; }
  void setTrigger(const Parameter& p) { slot(p, PType::Trigger).b = true; }
  void resetTrigger(const Parameter& p) { slot(p, PType::Trigger).b = false; }

  // Playback speed: 1 = normal; scales the clip time (0.65 plays a clip 1/0.65 times as long)
  // and the cross-fades. Negative or non-finite values count as 0.
  float speed = 1.0f;
  // Moves the object by the clips' root motion (default on).
  bool applyRootMotion = true;
  // Root motion follows the object's scale (default on): a figure drawn twice as large walks
  // twice as far. Off, it moves by the clips' own distances whatever the scale.
  bool scaleRootMotion = true;

  AnimatorStateInfo currentState() const;
  // currentState().isName(name), without working out the rest of the snapshot.
  bool isInState(std::string_view name) const;
  // A state found once by name, for code that tests it every frame or step: isInState with it
  // answers as isInState(name) does, without comparing names. Like a Parameter it holds for
  // the controller it was found under; refresh finds it again after setController. A name the
  // controller lacks gives a handle of no state (never the current one); a default-made or
  // stale handle throws std::invalid_argument when tested.
  struct State {
    uint64_t generation = 0;
    int index = -1;
  };
  State state(std::string_view name) const;
  bool isCurrent(const State& s) const { return s.generation == generation_; }
  const State& refresh(State& handle, std::string_view name) const {
    if (!isCurrent(handle)) handle = state(name);
    return handle;
  }
  bool isInState(const State& s) const {
    if (s.generation != generation_) [[unlikely]]
      badState();
    return s.index >= 0 && *playingState_ == s.index;
  }

  // Model-space bone matrices of the last evaluated pose, IK applied, in the skeleton's bone
  // order (what the renderer skins with). Empty until the first animation step.
  const std::vector<glm::mat4>& modelPose() const;
  // The world-space position of a bone of the last pose; the object's position for unknown names.
  glm::vec3 boneWorldPosition(std::string_view bone) const;
  // The goals gathered at the last IK request.
  const IKGoals& lastIKGoals() const;

  // One animation step of deltaSeconds game seconds (negative counts as 0): transitions, clip
  // time, events, curves, root motion, pose and IK. The animation system calls it once per
  // frame with the frame time; tools and benchmarks may call it directly. Does nothing without
  // a controller. With evaluatePose false the pose, the IK request and solve, modelPose() and
  // lastIKGoals() are left as they were (goals only move bones): a world that draws nothing
  // saves most of the step's cost, while events, curves and root motion stay the same.
  // A pose job that fails (content that does not fit the skeleton it plays on) is logged on
  // the world's log as an error, once per setController, naming the object, the controller,
  // the state and the clip; that step keeps the last good pose (modelPose() and the bone
  // positions stay as they were) while events, curves and root motion go on. A failed IK job
  // leaves its correction out and is reported the same way.
  void advance(float deltaSeconds, bool evaluatePose = true);

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  using PType = AnimController::ParameterType;
  struct RootStep;

  // The cheap check of a handle: its generation (unique to one setController of one animator,
  // so it also says that a controller plays and the index is in range) and its kind.
  AnimController::Value& slot(const Parameter& p, PType want, PType alsoAccepted) const {
    if (p.generation != generation_ || (p.type != want && p.type != alsoAccepted)) [[unlikely]]
      badParameter(p, want);
    return values_[p.index];
  }
  AnimController::Value& slot(const Parameter& p, PType want) const { return slot(p, want, want); }
  [[noreturn]] void badParameter(const Parameter& p, PType want) const;
  [[noreturn]] void badState() const;

  // The steps of advance.
  bool fireEvents();
  RootStep blendCurvesAndRootMotion();
  void moveByRootMotion(const RootStep& step);
  bool sampleClips();
  bool poseFromClips();
  bool solveIK();
  bool solveHandPositions(const glm::mat4& toModel);
  bool solveHandRotations();
  bool solveLookAt(const glm::mat4& toModel);
  void writeMatrices();
  // Asks every started, enabled component of this object for its IK goals.
  void requestIK();
  // The once-per-controller error of a failed job; the step that saw it keeps its last pose.
  void reportFailure(std::string_view stateName, const std::string& what);

  // values_ is the playing controller's parameter values (null without one) and generation_
  // the current setController's, kept in step by setController.
  AnimController::Value* values_ = nullptr;
  uint64_t generation_ = 0;
  struct Runtime;
  std::unique_ptr<Runtime> rt_;
  // The index of the playing state (-1 without a controller), where the playback keeps it.
  const int* playingState_ = nullptr;
};

}  // namespace engine
