/*
 * Takes one object through an animation step: playback advances, clip events go out as messages,
 * curves and root motion are blended, and then a pose is sampled, blended, taken to model space,
 * bent by IK and written out as matrices. Nearly all stages share the Runtime, whose playback
 * holds the current state and, during a cross-fade, the incoming one. Messages and IK callbacks
 * run foreign code in the middle of a step, so the step compares generation_, which changes with
 * each setController, before it goes on. When the clips yield no pose, the matrices of the last
 * finished one stay, and the first failure under a controller is logged.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/BlendingJob.h"
#include "engine/anim/ControllerPlayback.h"
#include "engine/anim/LocalToModelJob.h"
#include "engine/anim/LookAtJob.h"
#include "engine/anim/SamplingJob.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/TwoBoneIKJob.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/World.h"

namespace engine {

namespace {
using Ctl = AnimController;
using StateTime = ControllerPlayback::StateTime;

// Handles carry the generation they were found under. Drawn from one counter for every
// animator, a generation belongs to one setController of one animator, so a handle found on
// one fighter's animator is never taken for a parameter of another's. 0 is never drawn: a
// handle made by default is never current.
uint64_t freshGeneration() {
  // Atomic, so animators made on different threads still draw different numbers; the first one
  // drawn is 1.
  static std::atomic<uint64_t> last{0};
  return ++last;
}
}  // namespace

// What one animator plays and computes. It is made once and reset in place, as playingState_
// points into play.
struct Animator::Runtime {
  ControllerPlayback play;
  const Skeleton* skel = nullptr;
  // Working buffers, sized once per controller so that a step allocates nothing.
  // The root motion each leaf of the playing and the incoming state last ended at.
  // Both in one block (a fight builds 62 animators): the playing state's leaves, then the
  // incoming state's.
  std::vector<AnimClip::RootSample> rootMemos;
  // One pose per contributing leaf. There is room for twice the controller's largest leaf count,
  // since both states of a cross-fade can be blended at once.
  std::vector<std::vector<BoneTransform>> samples;
  std::vector<BlendingJob::Layer> layers;
  // local is relative to each bone's parent, model to the object. IK edits local and then rebuilds
  // model from it, so the two agree again before the next pass.
  std::vector<BoneTransform> local, model;
  std::vector<glm::mat4> matrices;
  std::vector<float> curveSums;  // per parameter the curves' weighted sum, then their weight
  std::vector<const AnimClip::Event*> events;
  // Asked for anew in each step that builds a pose; nothing carries over from the step before.
  IKGoals goals;
  bool failureReported = false;
};

// One step's movement in the object's own axes, already weighted over all playing leaves.
struct Animator::RootStep {
  glm::vec3 offset{0.0f};
  float yaw = 0.0f;
};

// playingState_ is initialised through rt_, so rt_ has to be declared before it. Replacing the
// Runtime later would leave that pointer dangling.
Animator::Animator()
    : generation_(freshGeneration()), rt_(std::make_unique<Runtime>()), playingState_(&rt_->play.current().state) {}
Animator::~Animator() = default;

void Animator::onCreate() { AnimationSystem::ensure(world()).add(*this); }

void Animator::onDestroy() {
  // Looks the system up instead of calling ensure, which would add one to the world only to leave
  // it.
  if (AnimationSystem* s = world().system<AnimationSystem>()) s->remove(*this);
}

void Animator::setController(const AnimController* controller, const Skeleton* skeleton) {
  Runtime& r = *rt_;
  // Checked before anything changes, so a throw leaves the present controller playing. Skeletons
  // are compared by address, not by name, and a null skeleton skips the check.
  if (controller && skeleton && &controller->skeleton() != skeleton)
    throw std::invalid_argument("Animator: controller \"" + controller->name() + "\" animates skeleton \"" +
                                controller->skeleton().name() + "\", not \"" + skeleton->name() +
                                "\"; pass the controller's own skeleton");
  // Makes every handle found so far stale, and tells a step in progress that its controller is
  // gone.
  generation_ = freshGeneration();
  r.play.reset(controller);
  r.skel = controller ? &controller->skeleton() : nullptr;
  // Empty matrices mark the animator as not yet posed: AnimationSystem looks for that to give it a
  // first pose within the same frame.
  r.model.clear();
  r.matrices.clear();
  r.goals = IKGoals{};
  r.failureReported = false;
  // A direct pointer into playback's value array, so it has to be taken again after each reset.
  values_ = controller ? r.play.values().data() : nullptr;
  if (!controller) return;
  const std::size_t leaves = controller->maxLeaves();
  // With a largest leaf count of 5, the playing state uses entries 0 to 4 and the incoming one 5
  // to 9.
  r.rootMemos.assign(2 * leaves, {});
  // The pose buffers wait for the first pose: a world that draws nothing never needs them.
  r.samples.clear();
  r.layers.clear();
  r.local.clear();
  // With 3 parameters, entries 0 to 2 hold the sums and 3 to 5 the weights.
  r.curveSums.assign(2 * r.play.values().size(), 0.0f);
}

const AnimController* Animator::controller() const { return rt_->play.controller(); }
const Skeleton* Animator::skeleton() const { return rt_->skel; }

// ---------------------------------------------------------------- parameters

bool Animator::hasParameter(std::string_view name) const {
  const AnimController* ctrl = rt_->play.controller();
  return ctrl && ctrl->findParameter(name) >= 0;
}

Animator::Parameter Animator::parameter(std::string_view name) const {
  const AnimController* ctrl = rt_->play.controller();
  if (!ctrl)
    throw std::invalid_argument("Animator on \"" + gameObject().name() + "\" has no controller, so no parameter \"" +
                                std::string(name) + "\"; call setController first");
  const int i = ctrl->findParameter(name);
  if (i < 0)
    throw std::invalid_argument("controller \"" + ctrl->name() + "\" has no parameter \"" + std::string(name) + "\"");
  // The index spares later uses the search by name, and the generation shows whether that index
  // still belongs to the controller in place.
  return {generation_, i, ctrl->parameters()[static_cast<std::size_t>(i)].type};
}

void Animator::badParameter(const Parameter& p, PType want) const {
  // Staleness comes first: the index of a stale handle may lie outside the present controller's
  // parameters, so it must not be used to fetch a name for the message.
  if (!isCurrent(p))
    throw std::invalid_argument("Animator on \"" + gameObject().name() +
                                "\": a parameter handle found under another controller, on another animator or "
                                "never found was used; find it again with parameter(name)");
  const AnimController& ctrl = *rt_->play.controller();
  const auto& param = ctrl.parameters()[static_cast<std::size_t>(p.index)];
  throw std::invalid_argument("parameter \"" + param.name + "\" of controller \"" + ctrl.name() + "\" is of type " +
                              Ctl::typeName(param.type) + ", not " + Ctl::typeName(want));
}

// ---------------------------------------------------------------- state and pose queries

AnimatorStateInfo Animator::currentState() const {
  ControllerPlayback& play = rt_->play;
  AnimatorStateInfo info;
  if (!play.controller()) return info;
  info.name = play.state(play.current()).name;
  info.normalizedTime = static_cast<float>(play.current().time);
  info.length = play.currentLength();
  info.inTransition = play.fading();
  if (play.fading()) info.nextName = play.state(play.incoming()).name;
  return info;
}

bool Animator::isInState(std::string_view name) const {
  const ControllerPlayback& play = rt_->play;
  // Without a controller only the empty name matches. During a cross-fade the state being left is
  // tested, not the incoming one.
  if (!play.controller()) return name.empty();
  return play.state(play.current()).name == name;
}

Animator::State Animator::state(std::string_view name) const {
  const AnimController* ctrl = rt_->play.controller();
  // Unlike parameter(), an unknown name does not throw: the handle carries index -1 under the
  // current generation.
  return {generation_, ctrl ? ctrl->findState(name) : -1};
}

void Animator::badState() const {
  throw std::invalid_argument("Animator on \"" + gameObject().name() +
                              "\": a state handle of another controller or animator was tested; find it with "
                              "state() or refresh() on this animator after its setController");
}

const std::vector<glm::mat4>& Animator::modelPose() const { return rt_->matrices; }

glm::vec3 Animator::boneWorldPosition(std::string_view bone) const {
  const Runtime& r = *rt_;
  const int i = r.skel ? r.skel->findBone(bone) : -1;
  // An unknown bone, a missing skeleton and an animator without a pose all fall back to the
  // object's own position. The size test covers the last case, when model is still empty.
  if (i < 0 || static_cast<std::size_t>(i) >= r.model.size()) return transform().position();
  return transform().transformPoint(r.model[static_cast<std::size_t>(i)].translation);
}

const IKGoals& Animator::lastIKGoals() const { return rt_->goals; }

// ---------------------------------------------------------------- the step

void Animator::advance(float deltaSeconds, bool evaluatePose) {
  Runtime& r = *rt_;
  if (!r.play.controller()) return;
  // Kept for the test after the IK callbacks; fireEvents makes its own comparison around the
  // messages.
  const uint64_t generation = generation_;
  // Negative and non-finite speeds both count as 0, and so does such a delta, so time never runs
  // backwards. A delta of 0.02 s at speed 0.5 advances playback by 0.01 s.
  const float playSpeed = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
  r.play.advance((std::isfinite(deltaSeconds) ? std::max(0.0f, deltaSeconds) : 0.0f) * playSpeed);
  if (!fireEvents()) return;  // a receiver changed the controller: this step is over
  // The object moves before IK is solved, because the goals are brought into its space through the
  // transform as it stands then.
  moveByRootMotion(blendCurvesAndRootMotion());
  const bool posed = evaluatePose && poseFromClips();
  // Comes after the curves, root motion and pose, which still need both states and the fade's
  // weight. It also runs when no pose was wanted or the pose failed, so playback goes the same way
  // with or without drawing.
  r.play.finishFade();
  if (!evaluatePose) return;
  requestIK();
  // Components are asked for IK even when the pose failed, but their goals are then dropped. A
  // callback that called setController has emptied the pose buffers, so nothing below may touch
  // them.
  if (!posed || generation_ != generation) return;
  if (!r.goals.empty() && !solveIK()) return;
  writeMatrices();
}

bool Animator::fireEvents() {
  Runtime& r = *rt_;
  const ControllerPlayback& play = r.play;
  // Both states of a cross-fade fire theirs.
  r.events.clear();
  // Events are gathered from all leaves first and sent later, so no receiver runs while playback's
  // leaves are being walked. The leaf's weight is not looked at: a faint clip fires its events
  // like a dominant one.
  auto gather = [&](const StateTime& p, const ControllerPlayback::LeafSet& leaves) {
    play.forLeaves(p, leaves, 1.0f, [&](const AnimClip& clip, std::size_t, float) {
      // Normalised times become seconds: going from 0.25 to 0.5 in a 2 s clip collects between 0.5
      // s and 1 s.
      if (!clip.events().empty()) clip.collectEvents(p.prev * clip.length(), p.time * clip.length(), p.fresh, r.events);
    });
  };
  gather(play.current(), play.currentLeaves());
  if (play.fading()) gather(play.incoming(), play.incomingLeaves());
  // Marked before the first message goes out, since a receiver may swap the controller and the
  // mark would then land on the new playback.
  r.play.markFired();
  const uint64_t generation = generation_;
  for (const AnimClip::Event* e : r.events) {
    gameObject().sendMessage(e->message, e->arg);
    // The events still waiting came from the former controller's clips and are not sent.
    if (generation_ != generation) return false;
  }
  return true;
}

// Curves, each as the blend of the clips that play (a clip without it counts as the default),
// and the root motion of the same clips, in one pass over the leaves.
Animator::RootStep Animator::blendCurvesAndRootMotion() {
  Runtime& r = *rt_;
  const ControllerPlayback& play = r.play;
  const AnimController& ctrl = *play.controller();
  float* const sum = r.curveSums.data();
  // The weights start right after the sums, one entry per parameter in each half.
  float* const cover = sum + ctrl.parameters().size();
  // Only the curve-driven parameters are summed and read back; the rest of both buffers is
  // never looked at.
  for (int pi : ctrl.curveParameters()) {
    sum[pi] = 0.0f;
    cover[pi] = 0.0f;
  }
  RootStep root;
  auto drive = [&](const StateTime& p, const ControllerPlayback::LeafSet& leaves, float stateWeight,
                   AnimClip::RootSample* memo) __attribute__((always_inline)) {
    // A state with no share (the outgoing one at the end of a fade) gives every leaf none.
    if (!(stateWeight > 0.0f)) return;
    const Ctl::State& s = play.state(p);
    for (const uint32_t leaf : leaves.active) {
      const float weight = leaves.weights[leaf] * stateWeight;
      if (weight <= 0.0f) continue;
      const AnimClip& clip = *s.leaves[leaf];
      const std::vector<int>& params = s.curveParameters[leaf];
      if (!params.empty()) {
        // One clip time serves all curves of the leaf, and is worked out only when it has any.
        const float t = clip.clipTime(p.time * clip.length());
        for (std::size_t c = 0; c < params.size(); ++c) {
          sum[params[c]] += weight * clip.sampleCurve(c, t);
          cover[params[c]] += weight;
        }
      }
      if (clip.hasRootMotion()) {
        glm::vec3 off;
        float yaw;
        // The memo belongs to this leaf of this state. The incoming state has its own block, so
        // equal leaf indices in a cross-fade do not overwrite each other.
        clip.rootMotion(p.prev * clip.length(), p.time * clip.length(), off, yaw, memo[leaf]);
        root.offset += off * weight;
        root.yaw += yaw * weight;
      }
    }
  };
  const float fade = play.fadeWeight();
  drive(play.current(), play.currentLeaves(), 1.0f - fade, r.rootMemos.data());
  if (play.fading()) drive(play.incoming(), play.incomingLeaves(), fade, r.rootMemos.data() + ctrl.maxLeaves());
  AnimController::Value* const values = r.play.values().data();
  for (int pi : ctrl.curveParameters()) {
    // The share of clips without the curve goes to the default. With the curve at 2 in a clip of
    // weight 0.75, no curve in one of 0.25 and a default of 1, the sum is 1.5, the rest 0.25 and
    // the result 1.75. The clamp absorbs weights that round to just over 1.
    const float rest = std::max(0.0f, 1.0f - cover[pi]);
    // Overwrites whatever was set on a curve-driven parameter. Playback has already advanced in
    // this step, so its next advance is the first to see the new value.
    values[pi].f = sum[pi] + rest * ctrl.parameters()[static_cast<std::size_t>(pi)].defaultFloat;
  }
  return root;
}

void Animator::moveByRootMotion(const RootStep& step) {
  if (!applyRootMotion || (step.offset == glm::vec3(0.0f) && step.yaw == 0.0f)) return;
  Transform& tr = transform();
  // With scaling on, a step of 0.1 on an object of scale 2 moves it 0.2, so a larger figure takes
  // larger steps.
  const glm::vec3 offset = scaleRootMotion ? step.offset * tr.lossyScale() : step.offset;
  // Position goes first, so the offset is turned by the rotation the step began with; turning
  // first would bend the path by this step's yaw. The yaw is multiplied on the right, which makes
  // it a turn about the object's own up axis.
  tr.setPosition(tr.position() + tr.rotation() * offset);
  if (step.yaw != 0.0f) tr.setRotation(tr.rotation() * engine::angleAxis(step.yaw, glm::vec3(0, 1, 0)));
}

// Samples every clip with a share into the layers to blend. A clip that cannot be sampled
// is reported and stops the pose.
bool Animator::sampleClips() {
  Runtime& r = *rt_;
  const ControllerPlayback& play = r.play;
  // Built at the first pose under a controller. Later steps reuse the buffers, and the reserve
  // keeps push_back from allocating.
  if (r.samples.empty()) {
    const std::size_t leaves = play.controller()->maxLeaves(), bones = r.skel->boneCount();
    r.samples.assign(2 * leaves, std::vector<BoneTransform>(bones));
    r.layers.reserve(2 * leaves);
    r.local.assign(bones, {});
  }
  r.layers.clear();
  std::size_t slot = 0;
  const AnimClip* failedClip = nullptr;
  const StateTime* failedIn = nullptr;
  float failedAt = 0.0f;
  auto sample = [&](const StateTime& p, const ControllerPlayback::LeafSet& leaves, float stateWeight) {
    play.forLeaves(p, leaves, stateWeight, [&](const AnimClip& clip, std::size_t, float weight) {
      // The walk over the leaves cannot be broken off from in here, so after a failure the
      // remaining clips return at once.
      if (weight <= 0.0f || failedClip) return;
      // Each contributing clip takes the next buffer for itself, because the blend reads all of
      // them after sampling is over.
      std::vector<BoneTransform>& buf = r.samples[slot++];
      const SamplingJob job{&clip, clip.clipTime(p.time * clip.length()), buf};
      if (!job.run()) {
        failedClip = &clip;
        failedIn = &p;
        failedAt = job.time;
        return;
      }
      r.layers.push_back({buf, weight});
    });
  };
  const float fade = play.fadeWeight();
  sample(play.current(), play.currentLeaves(), 1.0f - fade);
  if (play.fading()) sample(play.incoming(), play.incomingLeaves(), fade);
  if (!failedClip) return true;
  const Skeleton& own = failedClip->skeleton();
  // The named state is the one whose clip failed, which in a cross-fade may be the incoming one.
  reportFailure(play.state(*failedIn).name,
                "clip \"" + failedClip->name() + "\" could not be sampled at " + formatReal(failedAt) +
                    " s into a pose of " + std::to_string(r.local.size()) + " bones (its skeleton \"" + own.name() +
                    "\" has " + std::to_string(own.boneCount()) + ")");
  return false;
}

// Samples, blends and takes the result to model space. A job that fails stops here with the
// last good model pose in place.
bool Animator::poseFromClips() {
  if (!sampleClips()) return false;
  Runtime& r = *rt_;
  const Skeleton& skel = *r.skel;
  const std::string& state = r.play.state(r.play.current()).name;
  if (!BlendingJob{r.layers, skel.restPose(), r.local}.run()) {
    reportFailure(state, "the clips' poses could not be blended onto skeleton \"" + skel.name() + "\" (" +
                             std::to_string(skel.boneCount()) + " bones; the animator's pose holds " +
                             std::to_string(r.local.size()) + ")");
    return false;
  }
  // The old size is put back on failure. Before a first pose that is 0, so boneWorldPosition keeps
  // answering with the object's position instead of reading bones that were never computed.
  const std::size_t had = r.model.size();
  r.model.resize(skel.boneCount());
  if (!LocalToModelJob{skel.parents(), r.local, r.model}.run()) {
    r.model.resize(had);
    reportFailure(state, "the pose could not be taken to model space along skeleton \"" + skel.name() + "\"");
    return false;
  }
  return true;
}

void Animator::writeMatrices() {
  Runtime& r = *rt_;
  // matrices is filled here alone, as the last act of a step, so modelPose() shows a whole pose
  // and never one between two IK passes.
  r.matrices.resize(r.model.size());
  // The rotation's matrix with the translation as its last column: translate x rotate without
  // the matrix product.
  for (std::size_t i = 0; i < r.model.size(); ++i) {
    r.matrices[i] = glm::mat4_cast(r.model[i].rotation);
    r.matrices[i][3] = glm::vec4(r.model[i].translation, 1.0f);
  }
}

void Animator::reportFailure(std::string_view stateName, const std::string& what) {
  Runtime& r = *rt_;
  // One report per setController: a lasting fault would otherwise write the same error every
  // frame.
  if (r.failureReported) return;
  r.failureReported = true;
  world().log().error("Animator on \"" + gameObject().name() + "\", controller \"" + r.play.controller()->name() +
                      "\", state \"" + std::string(stateName) + "\": " + what +
                      "; the last good pose is kept. Load the clips, the controller and the skeleton together "
                      "and leave the skeleton as it was loaded");
}

// ---------------------------------------------------------------- IK

void Animator::requestIK() {
  Runtime& r = *rt_;
  r.goals = IKGoals{};
  GameObject& obj = gameObject();
  // Goes by index and reads the size again each time, because a callback may add components and so
  // move the list.
  for (std::size_t i = 0; i < obj.components().size(); ++i) {
    Component* c = obj.components()[i].get();
    if (!ComponentAccess::keepsDefaultIK(*c) && c->isStarted() && c->isActiveAndEnabled())
      ComponentAccess::callIK(*c, r.goals);
  }
}

namespace {
// Goals weights were clamped by IKGoals, but a component may write the fields directly.
float goalWeight(float w) { return IKGoals::clampWeight(std::isfinite(w) ? w : 0.0f); }

// Rebuilds every bone from the local pose, so a turned joint carries along all that hangs below
// it.
bool refreshModel(const Skeleton& skel, std::span<const BoneTransform> local, std::span<BoneTransform> model) {
  return LocalToModelJob{skel.parents(), local, model}.run();
}
}  // namespace

// Hand positions, then hand rotations, then the look-at: each pass reads the model pose the
// one before left. False when the model pose could not be refreshed.
bool Animator::solveIK() {
  Runtime& r = *rt_;
  // Goal positions are given in world space, while the IK jobs work on the model pose.
  const glm::mat4 toModel = transform().worldToLocal();
  if (!solveHandPositions(toModel)) return false;
  // Rotations follow positions because bending the arm also turns the hand. Solved the other way
  // round, the hand would lose the rotation asked for.
  if (solveHandRotations() && !refreshModel(*r.skel, r.local, r.model)) return false;
  return solveLookAt(toModel);
}

bool Animator::solveHandPositions(const glm::mat4& toModel) {
  Runtime& r = *rt_;
  const Skeleton& skel = *r.skel;
  bool moved = false;
  for (int h = 0; h < 2; ++h) {
    const Skeleton::HandChain& ch = skel.hand(IKHand(h));
    const IKGoals::Hand& goal = r.goals.hands[h];
    const float w = goalWeight(goal.positionWeight);
    if (!ch.valid() || w <= 0.0f) continue;
    glm::quat fixUpper, fixMiddle;
    TwoBoneIKJob job;
    // Both hands are solved from the same model pose; it is rebuilt once, after the loop.
    job.start = &r.model[static_cast<std::size_t>(ch.upper)];
    job.middle = &r.model[static_cast<std::size_t>(ch.middle)];
    job.end = &r.model[static_cast<std::size_t>(ch.end)];
    // The fourth component of 1 lets the matrix's translation act, as the goal is a point and not
    // a direction.
    job.target = glm::vec3(toModel * glm::vec4(goal.position, 1.0f));
    job.pole = ch.pole;
    job.weight = w;
    job.startCorrection = &fixUpper;
    job.middleCorrection = &fixMiddle;
    if (!job.run()) {
      reportFailure(r.play.state(r.play.current()).name,
                    std::string("the two-bone IK of the ") + (h == 0 ? "left" : "right") + " hand (\"" +
                        skel.bone(static_cast<std::size_t>(ch.upper)).name + "\", \"" +
                        skel.bone(static_cast<std::size_t>(ch.middle)).name + "\", \"" +
                        skel.bone(static_cast<std::size_t>(ch.end)).name + "\" of skeleton \"" + skel.name() +
                        "\") failed: a bone of the chain has no length; that hand is left as sampled");
      // The other hand still gets its turn, and a failed one does not count as moved.
      continue;
    }
    // The corrections are multiplied on the right, so they act in each joint's own axes. The end
    // bone's local rotation stays untouched: it follows its parents at the refresh.
    r.local[static_cast<std::size_t>(ch.upper)].rotation *= fixUpper;
    r.local[static_cast<std::size_t>(ch.middle)].rotation *= fixMiddle;
    moved = true;
  }
  return !moved || refreshModel(skel, r.local, r.model);
}

// Writes the local rotations only; true when one changed, for the caller to refresh the model pose.
bool Animator::solveHandRotations() {
  Runtime& r = *rt_;
  const Skeleton& skel = *r.skel;
  const glm::quat invRotation = glm::inverse(transform().rotation());
  bool moved = false;
  for (int h = 0; h < 2; ++h) {
    const Skeleton::HandChain& ch = skel.hand(IKHand(h));
    const IKGoals::Hand& goal = r.goals.hands[h];
    const float w = goalWeight(goal.rotationWeight);
    if (!ch.valid() || w <= 0.0f) continue;
    const std::size_t end = static_cast<std::size_t>(ch.end);
    // Brings the world rotation into the object's space. It is normalised because a component may
    // write a quaternion of any length.
    const glm::quat want = glm::normalize(invRotation * goal.rotation);
    // Starts from the hand as the position pass left it; a weight of 0.5 turns it half way to the
    // goal.
    const glm::quat blended = engine::slerp(r.model[end].rotation, want, w);
    // The model rotation is the parent's times the local one, so the inverse of the parent's gives
    // the local back. The index is used unchecked, which relies on the end of a valid chain having
    // a parent.
    const glm::quat parent = r.model[static_cast<std::size_t>(skel.parents()[end])].rotation;
    r.local[end].rotation = glm::normalize(glm::inverse(parent) * blended);
    moved = true;
  }
  return moved;
}

bool Animator::solveLookAt(const glm::mat4& toModel) {
  Runtime& r = *rt_;
  const Skeleton& skel = *r.skel;
  const Skeleton::LookAt& la = skel.lookAt();
  const float w = goalWeight(r.goals.lookAtWeight);
  // Nothing to aim is a success: the caller goes on to write the matrices.
  if (!la.valid() || w <= 0.0f) return true;
  glm::quat fix;
  LookAtJob job;
  job.joint = &r.model[static_cast<std::size_t>(la.bone)];
  job.forward = la.forward;
  job.target = glm::vec3(toModel * glm::vec4(r.goals.lookAtPosition, 1.0f));
  job.weight = w;
  job.maxAngle = la.maxAngle;
  job.correction = &fix;
  if (!job.run()) {
    reportFailure(r.play.state(r.play.current()).name,
                  "the look-at of bone \"" + skel.bone(static_cast<std::size_t>(la.bone)).name + "\" of skeleton \"" +
                      skel.name() + "\" failed: its forward axis must be a unit vector and its largest turn above 0");
    // Also true: this pass has changed nothing yet, so the model pose with the hands solved is
    // still good to write.
    return true;
  }
  // Only the aimed bone's local rotation changes; bones below it follow at the refresh.
  r.local[static_cast<std::size_t>(la.bone)].rotation *= fix;
  return refreshModel(skel, r.local, r.model);
}

}  // namespace engine
