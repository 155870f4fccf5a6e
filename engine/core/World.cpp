#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"

namespace engine {

namespace {
// Frame times are floats added up in a double: a delay of 0.3 s reached by three frames of
// 0.1 s can fall short by a few ulps. Anything this close counts as reached.
constexpr double kTimeTolerance = 1e-6;
// Start steps that show more components are followed through this many rounds in one frame.
constexpr int kMaxStartRounds = 16;
// onDestroy hooks that destroy further objects are followed this many rounds in one frame.
constexpr int kMaxDestroyRounds = 16;
// The presentation stream's seed: the world's seed moved far from it, so the two streams share
// no stretch of their sequences.
uint64_t presentationSeed(uint64_t seed) { return seed ^ 0x7C3A5E1F92D4B86Bull; }
}  // namespace

World::World(uint64_t seed) : scenes_(&log_), random_(seed), presentationRandom_(presentationSeed(seed)) {
  prefs_.setReport([this](const std::string& what) { log_.warning(what); });
  prefs_.setNote([this](const std::string& what) { log_.debug(what); });
}

Component* World::findObjectOfType(std::string_view typeName, bool includeHidden) const {
  for (auto& o : objects_) {
    if (o->destroyed_ || (!includeHidden && !o->activeInHierarchy())) continue;
    for (auto& c : o->components())
      if (!c->isDestroyed() && c->typeName() == typeName) return c.get();
  }
  return nullptr;
}

World::~World() {
  // Routines and delayed calls refer to components: end them first, and again after the
  // onDestroy hooks, which may request more.
  routines_.clear();
  delayed_.clear();
  // Index loops here and below: an onDestroy hook may create objects.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (!objects_[i]->destroyed_ && !objects_[i]->transform().parent()) destroyNow(*objects_[i]);
  routines_.clear();
  delayed_.clear();
  components_.clear();
  framed_.clear();
  physical_.clear();
  ++componentListVersion_;
  objects_.clear();
}

bool World::reached(double due) const { return due <= time_.scaledTime + kTimeTolerance; }

// ---------------------------------------------------------------- objects

GameObject& World::create(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++));
  return *objects_.back();
}

GameObject& World::create(std::string name, GameObject& parent) {
  GameObject& o = create(std::move(name));
  o.transform().setParent(&parent.transform(), false);
  return o;
}

void World::destroy(GameObject& object) {
  if (object.destroyed_) return;
  if (std::find(destroyQueue_.begin(), destroyQueue_.end(), &object) == destroyQueue_.end())
    destroyQueue_.push_back(&object);
}

void World::keepAcrossScenes(GameObject& object) {
  if (object.transform().parent()) object.transform().setParent(nullptr, true);
  object.survivesSceneChange_ = true;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::findByName(std::string_view name, bool includeHidden) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name() == name && (includeHidden || o->activeInHierarchy())) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

Camera* World::mainCamera() const {
  Camera* first = nullptr;
  for (auto& o : objects_) {
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    Camera* c = o->getComponent<Camera>();
    if (!c || !c->enabled) continue;
    if (o->tag() == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

// ---------------------------------------------------------------- lifecycle

void World::registerComponent(Component& c) {
  c.serial_ = nextSerial_++;
  components_.push_back(&c);
  ++componentListVersion_;
}

void World::createComponent(Component& c) {
  if (c.created_ || c.destroyed_) return;
  c.created_ = true;
  ++unstarted_;
  if (!waiting_.empty() && waiting_.back()->serial_ > c.serial_) waitingSorted_ = false;
  waiting_.push_back(&c);
  startCandidates_.push_back(&c);
  c.onCreate();
}

void World::createPending(GameObject& root) {
  if (root.destroyed_ || !root.activeInHierarchy()) return;
  // Index loops: onCreate may add components or children.
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    if (!c.created_)
      createComponent(c);
    else if (!c.started_ && !c.destroyed_)
      startCandidates_.push_back(&c);  // created, then hidden before it could start
  }
  std::vector<Transform*> kids = root.transform().children();
  for (Transform* k : kids) createPending(k->gameObject());
}

bool World::eligible(const Component& c) const {
  return c.created_ && !c.destroyed_ && c.enabled && c.object_->activeInHierarchy();
}

void World::startNow(Component& c) {
  c.started_ = true;
  steppedDirty_ = true;
  --unstarted_;
  c.onStart();
}

void World::runStartSteps() {
  // A component shown by another's start step (a setup that shows the fighters) starts in
  // this same phase, so everything is linked before the first physics and frame steps.
  for (int round = 0; round < kMaxStartRounds && unstarted_ > 0; ++round) {
    std::erase_if(waiting_, [](const Component* c) { return c->started_ || c->destroyed_; });
    if (!waitingSorted_) {
      std::sort(waiting_.begin(), waiting_.end(), [](const Component* x, const Component* y) { return x->serial_ < y->serial_; });
      waitingSorted_ = true;
    }
    batch_.clear();
    for (Component* c : waiting_)
      if (eligible(*c)) batch_.push_back(c);
    if (batch_.empty()) break;
    for (Component* c : batch_)
      if (!c->started_ && eligible(*c)) startNow(*c);
  }
  startCandidates_.clear();
}

void World::startCandidates() {
  // Only what was created or shown since the last pass: hidden, never-started components
  // (menu panels, spare rigs) would make a full scan cost every step.
  for (int round = 0; round < kMaxStartRounds && !startCandidates_.empty(); ++round) {
    batch_.swap(startCandidates_);
    startCandidates_.clear();
    // In creation order, as the start phase goes.
    std::sort(batch_.begin(), batch_.end(), [](const Component* x, const Component* y) { return x->serial_ < y->serial_; });
    for (Component* c : batch_)
      if (!c->started_ && eligible(*c)) startNow(*c);
  }
}

void World::runPhysicsSteps() {
  const float frameDelta = time_.deltaTime;
  const double fixed = time_.fixedDeltaTime > 0.0f ? time_.fixedDeltaTime : 1.0 / 60.0;
  physicsAccumulator_ += frameDelta;
  int steps = 0;
  input_.beginPhysics();
  time_.inPhysicsStep = true;
  time_.deltaTime = static_cast<float>(fixed);
  while (physicsAccumulator_ + kTimeTolerance >= fixed && steps < time_.maxPhysicsStepsPerFrame) {
    startCandidates();
    snapshotStepped(physical_);
    for (Component* c : batch_)
      if (stillEligible(*c)) c->onPhysicsStep();
    physicsAccumulator_ -= fixed;
    ++steps;
  }
  // A stall beyond the cap is dropped instead of being caught up later (all of it: a remainder
  // kept by fmod can sit a rounding error short of a whole step and come back as one).
  if (physicsAccumulator_ < 0.0 || physicsAccumulator_ + kTimeTolerance >= fixed) physicsAccumulator_ = 0.0;
  time_.inPhysicsStep = false;
  time_.deltaTime = frameDelta;
  time_.physicsStepsThisFrame = steps;
  // A press made while the clock stands (the pause) is for the paused screens, not the fight.
  input_.endPhysics(steps, frameDelta == 0.0f && time_.effectiveScale() == 0.0f);
}

void World::snapshotStepped(const std::vector<Component*>& list) {
  // The started components of shown objects change only when something starts, is shown,
  // hidden or destroyed; between those, a step looks at them alone instead of every component
  // of the scene (hidden rigs and panels included). Enabling is a field, so it is read here.
  // A class whose step is the default is left out once it has been called (it does nothing).
  if (steppedDirty_) {
    framed_.clear();
    physical_.clear();
    for (Component* c : components_) {
      if (!c->started_ || c->destroyed_ || !c->object_->activeInHierarchy()) continue;
      if (!c->noFrameStep_) framed_.push_back(c);
      if (!c->noPhysicsStep_) physical_.push_back(c);
    }
    steppedDirty_ = false;
  }
  // Drawn just now or unchanged since: every one is started, alive and shown, so only the
  // enabled field is left to read.
  batch_.clear();
  for (Component* c : list)
    if (c->enabled) batch_.push_back(c);
}

bool World::stillEligible(const Component& c) const {
  // Whatever hides, destroys or starts a component during the steps marks the lists dirty;
  // until then the snapshot's guarantees hold and the object need not be read.
  return steppedDirty_ ? eligible(c) : c.enabled;
}

void World::runFrameSteps() {
  startCandidates();
  snapshotStepped(framed_);
  for (Component* c : batch_)
    if (stillEligible(*c)) c->onFrame();
}

void World::runSystems(FramePhase phase) {
  // Index loop: a system may add another, which then runs in this phase too.
  const std::vector<WorldSystem*>& list = phaseSystems_[static_cast<std::size_t>(phase)];
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->onPhase(*this, phase);
}

// ---------------------------------------------------------------- delayed calls

void World::addDelayed(Component& c, const MessageEntry& entry, float delay) {
  if (c.destroyed_) return;
  const double wait = delay > 0.0f ? delay : 0.0;  // NaN and negative delays mean now
  delayed_.emplace(DelayKey{time_.scaledTime + wait, nextDelaySeq_++}, DelayedCall{&c, &entry});
  c.pendingCalls_.push_back(&entry);
}

namespace {
// Takes one of entry out of a component's pending calls.
void unpend(std::vector<const MessageEntry*>& pending, const MessageEntry* entry) {
  auto it = std::find(pending.begin(), pending.end(), entry);
  if (it == pending.end()) return;
  *it = pending.back();
  pending.pop_back();
}
}  // namespace

// A component keeps the entries of its own waiting calls, so a name with none waiting (most
// cancels: the director cancels shots every frame) is answered without walking the world's
// calls.
void World::cancelDelayed(Component& c, std::string_view message, bool all) {
  if (c.pendingCalls_.empty()) return;
  const MessageEntry* entry = nullptr;
  if (!all) {
    // Every call of c was requested through its class's table: found there once, the name's
    // calls are matched by entry.
    const MessageTable* table = c.messages();
    entry = table ? table->find(message) : nullptr;
    if (!entry || std::find(c.pendingCalls_.begin(), c.pendingCalls_.end(), entry) == c.pendingCalls_.end()) return;
  }
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->second.target == &c && (all || it->second.entry == entry)) {
      unpend(c.pendingCalls_, it->second.entry);
      it = delayed_.erase(it);
      if (c.pendingCalls_.empty()) return;
    } else {
      ++it;
    }
  }
}

bool World::hasDelayed(const Component& c, std::string_view message) const {
  if (c.pendingCalls_.empty()) return false;
  const MessageTable* table = c.messages();
  const MessageEntry* entry = table ? table->find(message) : nullptr;
  return entry && std::find(c.pendingCalls_.begin(), c.pendingCalls_.end(), entry) != c.pendingCalls_.end();
}

void World::runDelayedCalls() {
  // Only calls due when the phase begins run in it; one requested now for now runs next frame.
  dueCalls_.clear();
  for (auto& [k, call] : delayed_) {
    if (!reached(k.due)) break;
    dueCalls_.push_back(k);
  }
  for (const DelayKey& k : dueCalls_) {
    auto it = delayed_.find(k);
    if (it == delayed_.end()) continue;  // cancelled by an earlier call
    DelayedCall call = it->second;
    delayed_.erase(it);
    unpend(call.target->pendingCalls_, call.entry);
    if (!call.target->destroyed_) call.entry->call(*call.target, MessageArg{});
  }
}

// ---------------------------------------------------------------- routines

std::size_t World::runningRoutines() const {
  std::size_t n = 0;
  for (auto& e : routines_)
    if (!e->stopped && !e->owner->destroyed_) ++n;
  return n;
}

uint64_t World::addRoutine(Component& c, Routine r) {
  if (!r.valid() || r.done()) return 0;
  if (c.destroyed_ || !c.object_->activeInHierarchy()) {
    log_.warning(std::string(c.typeName()) + " on \"" + c.object_->name() +
                 "\" cannot start a routine while its object is hidden; show the object first");
    return 0;
  }
  auto owned = std::make_unique<RoutineEntry>();
  RoutineEntry& e = *owned;
  e.id = nextRoutineId_++;
  e.owner = &c;
  e.routine = std::move(r);
  routines_.push_back(std::move(owned));
  advanceRoutine(e);  // up to its first wait, now
  return e.id;
}

void World::advanceRoutine(RoutineEntry& e) {
  e.lastFrame = time_.frameCount;
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(routineDepth_);
  try {
    e.routine.resume();
  } catch (...) {
    e.stopped = true;
    throw;
  }
  if (e.routine.done() || !e.owner->object_->activeInHierarchy()) {
    e.stopped = true;
    return;
  }
  auto& p = e.routine.promise();
  e.waitForTime = p.waitForTime;
  e.resumeAt = time_.scaledTime + std::max(0.0f, p.pendingWait);
}

void World::stopRoutine(Component& c, uint64_t id, bool all) {
  for (auto& e : routines_)
    if (e->owner == &c && (all || e->id == id)) e->stopped = true;
}

void World::compactRoutines() {
  // A coroutine frame must not be freed while it runs, and freeing one runs the destructors of
  // its locals: take the dead entries out first, free them once the list is consistent.
  if (routineDepth_ > 0) return;
  auto gone = [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped || e->owner->destroyed_; };
  // Most frames end none: the list stays as it is.
  const auto first = std::find_if(routines_.begin(), routines_.end(), gone);
  if (first == routines_.end()) return;
  std::vector<std::unique_ptr<RoutineEntry>> dead;
  std::size_t keep = static_cast<std::size_t>(first - routines_.begin());
  for (std::size_t i = keep; i < routines_.size(); ++i) {
    if (gone(routines_[i]))
      dead.push_back(std::move(routines_[i]));
    else
      routines_[keep++] = std::move(routines_[i]);
  }
  routines_.resize(keep);
}

void World::runRoutines() {
  // Routines started during this phase have run this frame already and wait for the next.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.stopped || e.owner->destroyed_ || e.lastFrame == time_.frameCount) continue;
    if (e.waitForTime && !reached(e.resumeAt)) continue;
    advanceRoutine(e);
  }
  compactRoutines();
}

void World::objectHidden(GameObject&) {
  // Routines of components on the hidden subtree end; delayed calls stay.
  for (auto& e : routines_)
    if (!e->stopped && !e->owner->object_->activeInHierarchy()) e->stopped = true;
}

// ---------------------------------------------------------------- destruction and scenes

void World::destroyNow(GameObject& o) {
  if (o.destroyed_) return;
  std::vector<Transform*> kids = o.transform().children();
  for (Transform* k : kids) destroyNow(k->gameObject());
  for (auto& s : systems_) s->onObjectDestroyed(*this, o);
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    ++o.componentEpoch_;
    steppedDirty_ = true;
    if (c.created_ && !c.started_) --unstarted_;
    if (c.created_) c.onDestroy();
  }
  o.destroyed_ = true;
  if (Transform* p = o.transform().parent()) {
    p->removeChild(&o.transform());
    o.transform().parent_ = nullptr;
    o.transform().changed(Transform::kMoved | Transform::kTurned);
  }
}

void World::sweepEnded() {
  // One pass over each list instead of one per destroyed component: a scene end would
  // otherwise cost objects x pending calls.
  compactRoutines();
  std::erase_if(delayed_, [](const auto& kv) {
    if (!kv.second.target->destroyed_) return false;
    kv.second.target->pendingCalls_.clear();
    return true;
  });
  std::erase_if(destroyQueue_, [](GameObject* o) { return o->destroyed_; });
  if (std::erase_if(components_, [](Component* c) { return c->destroyed_; }) > 0) {
    ++componentListVersion_;
    steppedDirty_ = true;
  }
  std::erase_if(startCandidates_, [](Component* c) { return c->destroyed_; });
  std::erase_if(waiting_, [](Component* c) { return c->destroyed_; });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void World::flushDestroyed() {
  if (destroyQueue_.empty()) return;
  for (int round = 0; round < kMaxDestroyRounds && !destroyQueue_.empty(); ++round) {
    std::vector<GameObject*> queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* o : queue) destroyNow(*o);
  }
  sweepEnded();
}

void World::completeSceneLoad() {
  const SceneManager::Entry* e = scenes_.takeDue();
  if (!e) return;
  // A scene starts at full speed, whatever pause or slow motion the old one left: this frame,
  // the new scene's first, already runs at 1.
  time_.paused = false;
  time_.timeScale = 1.0f;
  time_.scaledTime += time_.unscaledDeltaTime - time_.deltaTime;
  time_.deltaTime = time_.unscaledDeltaTime;
  const std::size_t oldCount = objects_.size();
  for (std::size_t i = 0; i < oldCount; ++i) {
    GameObject& o = *objects_[i];
    if (!o.destroyed_ && !o.transform().parent() && !o.survivesSceneChange_) destroyNow(o);
  }
  sweepEnded();
  // Active from the start of its build, so that what the builder creates sees its own scene.
  scenes_.activated(*e);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->onSceneLoad(*this, e->index, e->name);

  const std::size_t firstNew = components_.size();
  struct Building {
    int& d;
    explicit Building(int& v) : d(v) { ++d; }
    ~Building() { --d; }
  };
  {
    Building building(buildDepth_);
    e->builder(*this);
  }
  // Components added by the builder are created now that every field is set, in the order
  // they were added, wherever they sit (a builder may also add to a survivor).
  for (std::size_t i = firstNew; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.created_ && !c.destroyed_ && c.object_->activeInHierarchy()) createComponent(c);
  }
}

void World::completePendingLoad() {
  // An asynchronous load is readied and activated on frames of its own: it waits for them.
  if (scenes_.pendingSync_ < 0) return;
  completeSceneLoad();
  runStartSteps();
}

// ---------------------------------------------------------------- the frame

void World::tick(float realSeconds) {
  float real = std::isfinite(realSeconds) ? std::clamp(realSeconds, 0.0f, time_.maxFrameTime) : 0.0f;
  if (!(time_.timeScale >= 0.0f) || !std::isfinite(time_.timeScale)) time_.timeScale = 0.0f;
  ++time_.frameCount;
  time_.unscaledDeltaTime = real;
  time_.deltaTime = real * time_.effectiveScale();
  time_.scaledTime += time_.deltaTime;
  time_.realTime += real;

  runSystems(FramePhase::Input);
  input_.beginFrame(real);
  completeSceneLoad();
  runStartSteps();
  runPhysicsSteps();
  runSystems(FramePhase::UiEvents);
  runFrameSteps();
  runDelayedCalls();
  runRoutines();
  runSystems(FramePhase::Animation);
  flushDestroyed();
  prefs_.saveIfDirty();
  runSystems(FramePhase::EndOfFrame);
}

}  // namespace engine
