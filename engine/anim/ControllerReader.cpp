/*
 * Turns a parsed controller document into an AnimController, checking it on the way and throwing
 * at the first fault with its place in the document. read() drives the rest: parameters come
 * first, then the state names, then the states' bodies, because conditions, blend trees and curves
 * are resolved to parameter indices, and transitions to state indices, as they are read. The
 * result gathers in out_, which the name lookups search while it is being filled, so the order of
 * these steps matters. Once the states stand, read() derives the lists that depend on all of them
 * and moves the result out.
 */
#include "engine/anim/ControllerReader.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimClip.h"
#include "engine/anim/JsonCursor.h"
#include "engine/anim/Skeleton.h"

namespace engine {

namespace {
using P = AnimController::ParameterType;
using M = AnimController::ConditionMode;

const char* typeName(P t) { return AnimController::typeName(t); }

// Bounds the recursion of readNode(), so a document nested too deep ends in a message at the
// offending tree.
constexpr int kMaxTreeDepth = 8;
}  // namespace

// The result keeps pointers to the skeleton and to the clips that findClip_ gave, so both must
// outlive the controller. Starting from a fresh out_ lets one reader be used again, even after a
// read that threw halfway.
AnimController ControllerReader::read(std::string name, const JsonCursor& root) {
  root.expectObject({"skeleton", "parameters", "defaultState", "states", "anyState"});
  out_ = AnimController();
  out_.name_ = std::move(name);
  out_.skeleton_ = &skeleton_;
  if (root.has("parameters")) readParameters(root.at("parameters"));

  JsonCursor states = root.at("states");
  std::size_t n = states.arraySize();
  if (n == 0) states.fail("a controller needs at least one state");
  // Names first, so that transitions may lead to states further down the file.
  out_.states_.resize(n);
  // Each name is looked up before it is stored, so a hit means that an earlier state has it.
  // string() refuses empty names, so the entries still waiting for theirs cannot match.
  for (std::size_t i = 0; i < n; ++i) {
    JsonCursor s = states.at(i);
    JsonCursor nc = s.at("name");
    std::string sn = nc.string();
    if (out_.findState(sn) >= 0) nc.fail("state \"" + sn + "\" is named twice");
    out_.states_[i].name = sn;
  }
  for (std::size_t i = 0; i < n; ++i) readState(states.at(i), out_.states_[i]);

  out_.defaultState_ = stateIndex(root.at("defaultState"));
  if (root.has("anyState")) {
    JsonCursor any = root.at("anyState");
    for (std::size_t i = 0, m = any.arraySize(); i < m; ++i) out_.anyState_.push_back(readTransition(any.at(i), true));
  }
  // The runs hold indices into these lists, so they are worked out once the lists are complete. A
  // list changed afterwards needs its runs made again.
  out_.anyStateRuns_ = leadRuns(out_.anyState_);
  for (auto& s : out_.states_) s.transitionRuns = leadRuns(s.transitions);
  for (auto& s : out_.states_) {
    for (const AnimController::BlendNode& node : s.nodes) {
      // Clip nodes read no parameter, a 1d node reads one and a 2d node two. They stand in node
      // order and repeats stay: a 2d tree on (speed, turn) holding a 1d tree on speed gives speed,
      // turn, speed, which counts as 3 inputs.
      if (node.clip || node.dimensions <= 0) continue;
      s.blendInputs.push_back(node.parameterX);
      if (node.dimensions == 2) s.blendInputs.push_back(node.parameterY);
    }
    out_.maxBlendInputs_ = std::max(out_.maxBlendInputs_, s.blendInputs.size());
    out_.maxLeaves_ = std::max(out_.maxLeaves_, s.leaves.size());
    for (const auto& leaf : s.curveParameters) out_.curveParameters_.insert(out_.curveParameters_.end(), leaf.begin(), leaf.end());
  }
  // unique() drops only neighbouring equals, hence the sort: 4, 1, 4 becomes 1, 4, 4 and then 1,
  // 4.
  std::sort(out_.curveParameters_.begin(), out_.curveParameters_.end());
  out_.curveParameters_.erase(std::unique(out_.curveParameters_.begin(), out_.curveParameters_.end()),
                              out_.curveParameters_.end());
  // out_ is a member, so a plain return would copy it. It stays moved from until the next read()
  // replaces it.
  return std::move(out_);
}

void ControllerReader::readParameters(const JsonCursor& arr) {
  for (std::size_t i = 0, n = arr.arraySize(); i < n; ++i) {
    JsonCursor p = arr.at(i);
    p.expectObject({"name", "type", "default"});
    AnimController::Parameter par;
    JsonCursor nc = p.at("name");
    par.name = nc.string();
    if (out_.findParameter(par.name) >= 0) nc.fail("parameter \"" + par.name + "\" is named twice");
    JsonCursor tc = p.at("type");
    std::string t = tc.string();
    if (t == "float") par.type = P::Float;
    else if (t == "int") par.type = P::Int;
    else if (t == "bool") par.type = P::Bool;
    else if (t == "trigger") par.type = P::Trigger;
    else tc.fail("unknown parameter type \"" + t + "\" (use float, int, bool or trigger)");
    if (p.has("default")) {
      JsonCursor d = p.at("default");
      switch (par.type) {
        case P::Float: par.defaultFloat = d.number(); break;
        case P::Int: par.defaultInt = d.integer(); break;
        case P::Bool: par.defaultBool = d.boolean(); break;
        case P::Trigger: d.fail("a trigger takes no default: it always starts reset");
      }
    }
    // The index is the size before the push, so the first parameter gets 0. The order of these two
    // lines matters, as the push also moves the name away.
    out_.parameterIndex_.emplace(par.name, static_cast<int>(out_.parameters_.size()));
    out_.parameters_.push_back(std::move(par));
  }
}

int ControllerReader::floatParameter(const JsonCursor& c) {
  std::string n = c.string();
  int i = out_.findParameter(n);
  if (i < 0) c.fail("unknown parameter \"" + n + "\"");
  if (out_.parameters_[i].type != P::Float)
    c.fail("parameter \"" + n + "\" is " + typeName(out_.parameters_[i].type) + "; a float parameter is needed here");
  return i;
}

int ControllerReader::stateIndex(const JsonCursor& c) {
  std::string n = c.string();
  int i = out_.findState(n);
  if (i < 0) c.fail("unknown state \"" + n + "\"");
  return i;
}

// An unset findClip_ counts as finding nothing. Skeletons are compared by address, so a clip made
// for an equal but separate Skeleton object is refused. Each curve must name a float parameter
// here, which lets readState() store the result of findParameter() without a check.
const AnimClip* ControllerReader::readClip(const JsonCursor& c) {
  std::string n = c.string();
  const AnimClip* clip = findClip_ ? findClip_(n) : nullptr;
  if (!clip) c.fail("unknown clip \"" + n + "\"");
  if (&clip->skeleton() != &skeleton_)
    c.fail("clip \"" + n + "\" animates skeleton \"" + clip->skeleton().name() + "\", the controller \"" +
           skeleton_.name() + "\"");
  for (const AnimClip::Curve& cv : clip->curves()) {
    int p = out_.findParameter(cv.parameter);
    if (p < 0 || out_.parameters_[p].type != P::Float)
      c.fail("clip \"" + n + "\" has a curve for \"" + cv.parameter + "\", which is not a float parameter of this controller");
  }
  return clip;
}

void ControllerReader::readState(const JsonCursor& c, AnimController::State& state) {
  c.expectObject({"name", "clip", "blendTree", "speed", "speedParameter", "transitions"});
  // Equal answers mean that both keys are there or neither is.
  if (c.has("clip") == c.has("blendTree")) c.fail("a state needs exactly one of \"clip\" or \"blendTree\"");
  if (c.has("clip")) readNode(c.at("clip"), false, state, 0);
  else readNode(c.at("blendTree"), true, state, 0);
  // readNode() leaves at least one leaf: a clip adds itself, and a tree must have a child. The
  // first leaf sets the looping that the others have to share.
  state.loop = state.leaves.front()->loop();
  for (const AnimClip* leaf : state.leaves)
    if (leaf->loop() != state.loop)
      c.fail("the clips of state \"" + state.name + "\" must all loop or all play once (\"" + leaf->name() + "\" differs)");
  // One list per leaf, even for a clip without curves, so that curveParameters[i] belongs to
  // leaves[i] and its entries follow the order of that clip's curves.
  for (const AnimClip* leaf : state.leaves) {
    std::vector<int>& ps = state.curveParameters.emplace_back();
    for (const AnimClip::Curve& cv : leaf->curves()) ps.push_back(out_.findParameter(cv.parameter));
  }
  // Both ends of the range pass, so a speed of 0 is valid; a negative one is refused.
  if (c.has("speed")) state.speed = c.at("speed").number(0.0f, 1000.0f);
  if (c.has("speedParameter")) state.speedParameter = floatParameter(c.at("speedParameter"));
  if (c.has("transitions")) {
    JsonCursor tr = c.at("transitions");
    for (std::size_t i = 0, n = tr.arraySize(); i < n; ++i) state.transitions.push_back(readTransition(tr.at(i), false));
  }
}

// Adds a node and, depth first, what lies below it, and returns its index in state.nodes. A node
// takes its place before its children, so the root is 0. A tree of clip A and a subtree of B and C
// gives nodes 0 tree, 1 A, 2 subtree, 3 B, 4 C, and leaves 0 A, 1 B, 2 C. A clip named twice gets
// two leaves.
int ControllerReader::readNode(const JsonCursor& c, bool isTree, AnimController::State& state, int depth) {
  const int index = static_cast<int>(state.nodes.size());
  state.nodes.emplace_back();
  if (!isTree) {
    const AnimClip* clip = readClip(c);
    state.nodes[index].clip = clip;
    state.nodes[index].leaf = static_cast<int>(state.leaves.size());
    state.leaves.push_back(clip);
    return index;
  }
  // The state's own tree has depth 0, so depths 0 to 7 make up the 8 levels. The clips of the
  // deepest tree arrive at depth 8 and have already returned above.
  if (depth >= kMaxTreeDepth) c.fail("blend trees nest at most " + std::to_string(kMaxTreeDepth) + " deep");
  c.expectObject({"type", "parameter", "parameters", "children"});
  JsonCursor tc = c.at("type");
  std::string type = tc.string();
  // Built apart and moved in at the end: reading the children grows state.nodes, which can
  // invalidate a reference into it. For the same reason the entry is addressed by index.
  AnimController::BlendNode node;
  if (type == "1d") {
    node.dimensions = 1;
    node.parameterX = floatParameter(c.at("parameter"));
    if (c.has("parameters")) c.at("parameters").fail("a 1d tree names one \"parameter\"");
  } else if (type == "2d") {
    node.dimensions = 2;
    JsonCursor ps = c.at("parameters");
    if (ps.arraySize() != 2) ps.fail("a 2d tree names two parameters [x, y]");
    node.parameterX = floatParameter(ps.at(std::size_t{0}));
    node.parameterY = floatParameter(ps.at(1));
    if (c.has("parameter")) c.at("parameter").fail("a 2d tree names two \"parameters\"");
  } else {
    tc.fail("unknown blend tree type \"" + type + "\" (use 1d or 2d)");
  }
  JsonCursor kids = c.at("children");
  std::size_t n = kids.arraySize();
  if (n == 0) kids.fail("a blend tree needs at least one child");
  if (n > AnimController::kMaxBlendChildren)
    kids.fail("a blend tree holds at most " + std::to_string(AnimController::kMaxBlendChildren) + " children");
  for (std::size_t i = 0; i < n; ++i) {
    JsonCursor k = kids.at(i);
    k.expectObject({"clip", "blendTree", "threshold", "position"});
    glm::vec2 pos(0.0f);
    if (node.dimensions == 1) {
      JsonCursor th = k.at("threshold");
      pos.x = th.number();
      // Thresholds are compared as floats, so 0.1 and 0.1000000001 count as equal and fail.
      if (!node.positions.empty() && !(pos.x > node.positions.back().x))
        th.fail("thresholds must increase strictly: " + std::to_string(pos.x) + " follows " +
                std::to_string(node.positions.back().x));
    } else {
      JsonCursor pc = k.at("position");
      pos = pc.vec2();
      // 2d children come in no particular order, so each new position is compared with all the
      // earlier ones, not just with the last.
      for (const glm::vec2& q : node.positions)
        if (q == pos) pc.fail("two children of a 2d tree share the position [" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + "]");
    }
    if (k.has("clip") == k.has("blendTree")) k.fail("a child needs exactly one of \"clip\" or \"blendTree\"");
    int child = k.has("clip") ? readNode(k.at("clip"), false, state, depth + 1)
                              : readNode(k.at("blendTree"), true, state, depth + 1);
    // children and positions stay parallel: entry i of one belongs to entry i of the other.
    node.children.push_back(child);
    node.positions.push_back(pos);
  }
  state.nodes[index] = std::move(node);
  return index;
}

// Cuts the list into runs [first, end) that cover it in order and without gaps. Only neighbours
// are joined, because the first open transition of the list is the one taken and its order must
// hold. The leads "run true", "run true", "speed greater 1", "run true" give [0, 2), [2, 3) and
// [3, 4).
std::vector<AnimController::LeadRun> ControllerReader::leadRuns(const std::vector<AnimController::Transition>& list) {
  auto sameLead = [](const AnimController::Transition& a, const AnimController::Transition& b) {
    // A transition without conditions has no lead to share and forms a run of its own, even beside
    // another such one.
    if (a.conditions.empty() || b.conditions.empty()) return false;
    const AnimController::Condition& x = a.conditions.front();
    const AnimController::Condition& y = b.conditions.front();
    return x.parameter == y.parameter && x.mode == y.mode && x.value == y.value;
  };
  std::vector<AnimController::LeadRun> runs;
  for (std::size_t i = 0; i < list.size();) {
    std::size_t end = i + 1;
    while (end < list.size() && sameLead(list[end - 1], list[end])) ++end;
    AnimController::LeadRun run;
    run.first = static_cast<uint32_t>(i);
    run.end = static_cast<uint32_t>(end);
    if (!list[i].conditions.empty()) {
      const AnimController::Condition& lead = list[i].conditions.front();
      // For these modes one flag decides the lead condition of the whole run: it must be set for
      // True and Trigger, clear for False. The comparing modes depend on a number and leave
      // run.flag at its default.
      if (lead.mode == M::True || lead.mode == M::Trigger || lead.mode == M::False) {
        run.flag = lead.parameter;
        run.flagWanted = lead.mode != M::False;
      }
    }
    runs.push_back(run);
    i = end;
  }
  return runs;
}

// canTransitionToSelf is a known key for anyState transitions alone; in a state's own list it
// fails as an unknown key. The target may be any state, since read() has stored the names by now.
AnimController::Transition ControllerReader::readTransition(const JsonCursor& c, bool anyState) {
  if (anyState)
    c.expectObject({"to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"});
  else
    c.expectObject({"to", "conditions", "hasExitTime", "exitTime", "duration", "offset"});
  AnimController::Transition t;
  t.to = stateIndex(c.at("to"));
  if (c.has("conditions")) {
    JsonCursor cs = c.at("conditions");
    for (std::size_t i = 0, n = cs.arraySize(); i < n; ++i) t.conditions.push_back(readCondition(cs.at(i)));
  }
  t.hasExitTime = c.booleanOr("hasExitTime", false);
  if (c.has("exitTime")) {
    if (!t.hasExitTime) c.at("exitTime").fail("exitTime is set but hasExitTime is not true");
    t.exitTime = c.at("exitTime").number(0.0f, 1e6f);
  }
  if (c.has("duration")) t.duration = c.at("duration").number(0.0f, 1e4f);
  if (c.has("offset")) {
    JsonCursor o = c.at("offset");
    t.offset = o.number(0.0f, 1.0f);
    // number() accepts both ends of its range, so exactly 1 needs a check of its own.
    if (t.offset >= 1.0f) o.fail("offset must be below 1 (a normalised time in [0, 1))");
  }
  if (anyState) t.canTransitionToSelf = c.booleanOr("canTransitionToSelf", true);
  if (t.conditions.empty() && !t.hasExitTime)
    c.fail("a transition needs at least one condition or an exit time, or it would be taken every frame");
  return t;
}

// The parameter is resolved before the mode, since its type decides which modes are allowed and
// how the value is read.
AnimController::Condition ControllerReader::readCondition(const JsonCursor& c) {
  c.expectObject({"parameter", "mode", "value"});
  AnimController::Condition cond;
  JsonCursor pc = c.at("parameter");
  std::string pn = pc.string();
  cond.parameter = out_.findParameter(pn);
  if (cond.parameter < 0) pc.fail("unknown parameter \"" + pn + "\"");
  const P type = out_.parameters_[cond.parameter].type;
  JsonCursor mc = c.at("mode");
  std::string mode = mc.string();
  bool needsValue = false;
  auto require = [&](bool ok, const char* what) {
    if (!ok) mc.fail("mode \"" + mode + "\" needs " + what + " parameter; \"" + pn + "\" is " + typeName(type));
  };
  if (mode == "true" || mode == "false") {
    cond.mode = mode == "true" ? M::True : M::False;
    require(type == P::Bool, "a bool");
  } else if (mode == "trigger") {
    cond.mode = M::Trigger;
    require(type == P::Trigger, "a trigger");
  } else if (mode == "greater" || mode == "less" || mode == "equals" || mode == "notEqual") {
    cond.mode = mode == "greater" ? M::Greater : mode == "less" ? M::Less : mode == "equals" ? M::Equals : M::NotEqual;
    require(type == P::Float || type == P::Int, "a float or int");
    needsValue = true;
  } else {
    mc.fail("unknown condition mode \"" + mode + "\" (use true, false, trigger, greater, less, equals or notEqual)");
  }
  if (needsValue) {
    JsonCursor v = c.at("value");
    // An int can only equal a whole number, so equals and notEqual insist on an integer and refuse
    // 2.5. Greater and less may take a fraction: an int is greater than 2.5 from 3 up.
    if (type == P::Int && (cond.mode == M::Equals || cond.mode == M::NotEqual)) cond.value = static_cast<float>(v.integer());
    else cond.value = v.number();
  } else if (c.has("value")) {
    c.at("value").fail("mode \"" + mode + "\" takes no value");
  }
  return cond;
}

}  // namespace engine
