#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class AnimClip;
class JsonCursor;
class Skeleton;

// An animation state machine: parameters, layer-0 states (a clip or a blend tree), transitions
// and a default state. Made by AnimLibrary from a *.controller.json file; read-only afterwards
// and shared by every Animator that plays it (the per-object values live in the Animator).
class AnimController {
 public:
  enum class ParameterType { Float, Int, Bool, Trigger };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // triggers always start reset
  };
  // One parameter's value on one animator; bools and triggers use b.
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  enum class ConditionMode { True, False, Trigger, Greater, Less, Equals, NotEqual };
  struct Condition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::True;
    float value = 0.0f;  // for Greater, Less, Equals, NotEqual
  };
  struct Transition {
    int to = -1;
    std::vector<Condition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state, >= 0
    float duration = 0.0f;  // cross-fade seconds of animator time, >= 0
    float offset = 0.0f;    // normalised start time of the destination, in [0, 1)
    bool canTransitionToSelf = true;  // any-state transitions only
  };
  // A run of neighbouring transitions of one list that open with the same condition: when that
  // condition fails, none of them can be taken. Most of a state's moves wait on one flag, so a
  // list is checked run by run, a flag read for each.
  struct LeadRun {
    uint32_t first = 0, end = 0;  // the transitions [first, end) of the list
    // The bool or trigger parameter the run opens with, and the value that lets it through;
    // -1 when the run opens with a comparison or has no conditions (each is checked in full).
    int flag = -1;
    bool flagWanted = true;
  };
  // A node of a state's blend tree: a clip (a leaf) or a 1D/2D blend of child nodes.
  struct BlendNode {
    const AnimClip* clip = nullptr;  // set on leaves
    int leaf = -1;                   // index into State::leaves, on leaves
    int dimensions = 0;              // 1 or 2 on blend nodes
    int parameterX = -1, parameterY = -1;
    std::vector<int> children;         // node indices
    std::vector<glm::vec2> positions;  // threshold (x) or position per child
  };
  struct State {
    std::string name;
    std::vector<BlendNode> nodes;  // node 0 is the root; a plain clip state has one leaf
    std::vector<const AnimClip*> leaves;
    std::vector<std::vector<int>> curveParameters;  // per leaf, per curve of its clip: the parameter
    // The float parameters its blend nodes read, node by node (x, then y of a 2D node): the
    // leaf weights change only when one of these does. Empty for a plain clip state.
    std::vector<int> blendInputs;
    bool loop = false;  // every leaf loops (leaves agree)
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter, or -1
    std::vector<Transition> transitions;
    std::vector<LeadRun> transitionRuns;  // transitions, run by run, in order
  };

  static constexpr std::size_t kMaxBlendChildren = 64;

  // "float", "int", "bool" or "trigger", as the files spell them.
  static const char* typeName(ParameterType type);

  using ClipLookup = std::function<const AnimClip*(std::string_view)>;
  // Reads a controller document; clips are found through findClip and must animate skeleton,
  // and their curves must name float parameters. Throws AssetError.
  static AnimController parse(std::string name, const JsonCursor& root, const Skeleton& skeleton,
                              const ClipLookup& findClip);

  const std::string& name() const { return name_; }
  const Skeleton& skeleton() const { return *skeleton_; }
  std::span<const Parameter> parameters() const { return parameters_; }
  std::span<const State> states() const { return states_; }
  std::span<const Transition> anyStateTransitions() const { return anyState_; }
  std::span<const LeadRun> anyStateRuns() const { return anyStateRuns_; }
  int defaultState() const { return defaultState_; }
  // Indices by name; -1 when there is none.
  int findParameter(std::string_view n) const;
  int findState(std::string_view n) const;
  // The most leaves any state has (the size of the weight buffers an animator needs).
  std::size_t maxLeaves() const { return maxLeaves_; }
  // The float parameters that some clip of this controller drives by a curve, ascending. The
  // animator writes them at every step, so a state whose clips lack the curve sets the default.
  std::span<const int> curveParameters() const { return curveParameters_; }
  // The most blend inputs any state has.
  std::size_t maxBlendInputs() const { return maxBlendInputs_; }

  // Weights of a state's leaves (summing to 1) for these parameter values; out holds
  // state.leaves.size() entries.
  static void leafWeights(const State& state, std::span<const Value> values, std::span<float> out);
  // The state's length in seconds: its leaves' lengths averaged by weight.
  static float stateLength(const State& state, std::span<const float> weights);

 private:
  std::string name_;
  const Skeleton* skeleton_ = nullptr;
  std::vector<Parameter> parameters_;
  // Name to index of parameters_, for the animators that find their parameters by name.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex_;
  std::vector<State> states_;
  std::vector<Transition> anyState_;
  std::vector<LeadRun> anyStateRuns_;
  int defaultState_ = 0;
  std::size_t maxLeaves_ = 1;
  std::vector<int> curveParameters_;
  std::size_t maxBlendInputs_ = 0;

  friend class ControllerReader;
};

}  // namespace engine
