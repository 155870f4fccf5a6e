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

  // Parameters by name. Unknown names, or a name of another kind, throw std::invalid_argument
  // naming the parameter and the controller.
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setInt(std::string_view name, int value);
  int getInt(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool hasParameter(std::string_view name) const;

  // A parameter found once by name, for code that sets or reads it every frame: the same
  // values as by name without the lookup. It holds for the controller it was found in; after
  // setController it is stale (isCurrent false) and using it throws std::invalid_argument, as
  // does using it as another kind (a trigger may be read as a bool, as by name).
  struct Parameter {
    uint64_t generation = 0;
    int index = -1;
    int type = -1;  // AnimController::ParameterType
  };
  // Unknown names throw std::invalid_argument as the by-name calls do.
  Parameter parameter(std::string_view name) const;
  bool isCurrent(const Parameter& p) const { return p.index >= 0 && p.generation == generation_ && values_; }
  // Game code sets and reads its handles several times a frame: a current handle of the
  // right kind goes straight to the value here; anything else takes the checked path.
  void setFloat(const Parameter& p, float value) {
    if (handleFits(p, kFloat)) values_[p.index].f = value;
    else setFloatChecked(p, value);
  }
  float getFloat(const Parameter& p) const { return handleFits(p, kFloat) ? values_[p.index].f : getFloatChecked(p); }
  void setBool(const Parameter& p, bool value) {
    if (handleFits(p, kBool)) values_[p.index].b = value;
    else setBoolChecked(p, value);
  }
  bool getBool(const Parameter& p) const {
    return handleFits(p, kBool) || handleFits(p, kTrigger) ? values_[p.index].b : getBoolChecked(p);
  }

  // Playback speed: 1 = normal; scales the clip time (0.65 plays a clip 1/0.65 times as long)
  // and the cross-fades. Negative or non-finite values count as 0.
  float speed = 1.0f;
  // Moves the object by the clips' root motion (default on).
  bool applyRootMotion = true;

  AnimatorStateInfo currentState() const;
  // currentState().isName(name), without working out the rest of the snapshot.
  bool isInState(std::string_view name) const;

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
  // a controller. With evaluatePose false the pose, the IK solve and modelPose() are left as
  // they were (the IK request still reaches the components): a world that draws nothing
  // saves most of the step's cost, while events, curves and root motion stay the same.
  void advance(float deltaSeconds, bool evaluatePose = true);

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  static constexpr int kFloat = static_cast<int>(AnimController::ParameterType::Float);
  static constexpr int kBool = static_cast<int>(AnimController::ParameterType::Bool);
  static constexpr int kTrigger = static_cast<int>(AnimController::ParameterType::Trigger);
  // values_ is the runtime's parameter values while a controller plays (null without one) and
  // generation_ its generation, kept in step by setController.
  bool handleFits(const Parameter& p, int type) const {
    return p.generation == generation_ && p.type == type && p.index >= 0 && values_;
  }
  void setFloatChecked(const Parameter& p, float value);
  float getFloatChecked(const Parameter& p) const;
  void setBoolChecked(const Parameter& p, bool value);
  bool getBoolChecked(const Parameter& p) const;

  AnimController::Value* values_ = nullptr;
  uint64_t generation_ = 0;
  struct Runtime;
  void solveIK();
  // Asks every started, enabled component of this object for its IK goals.
  void requestIK();
  std::unique_ptr<Runtime> rt_;
};

}  // namespace engine
