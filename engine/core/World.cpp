#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "engine/core/Camera.h"

namespace engine {

World::World(uint64_t seed) : random_(seed) {}

World::~World() {
  // Routines and delayed calls refer to components: end them first.
  routines_.clear();
  delayed_.clear();
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform().parent()) destroyNow(*o);
  objects_.clear();
  components_.clear();
}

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
}

void World::createComponent(Component& c) {
  if (c.created_ || c.destroyed_) return;
  c.created_ = true;
  c.onCreate();
}

void World::createPending(GameObject& root) {
  if (root.destroyed_ || !root.activeInHierarchy()) return;
  // Index loops: onCreate may add components or children.
  for (std::size_t i = 0; i < root.components_.size(); ++i) createComponent(*root.components_[i]);
  std::vector<Transform*> kids = root.transform().children();
  for (Transform* k : kids) createPending(k->gameObject());
}

bool World::eligible(const Component& c) const {
  return c.created_ && !c.destroyed_ && c.enabled && c.object_->activeInHierarchy();
}

void World::runStartSteps() {
  inStartPhase_ = true;
  // A component shown by another's start step (a setup that shows the fighters) starts in
  // this same phase, so everything is linked before the first physics and frame steps.
  for (int pass = 0; pass < 16; ++pass) {
    std::vector<Component*> due;
    for (Component* c : components_)
      if (!c->started_ && eligible(*c)) due.push_back(c);
    if (due.empty()) break;
    for (Component* c : due) {
      if (c->started_ || !eligible(*c)) continue;
      c->started_ = true;
      c->onStart();
    }
  }
  inStartPhase_ = false;
}

void World::runPhysicsSteps() {
  const float frameDelta = time_.deltaTime;
  const double fixed = time_.fixedDeltaTime > 0.0f ? time_.fixedDeltaTime : 1.0 / 60.0;
  physicsAccumulator_ += frameDelta;
  int steps = 0;
  input_.beginPhysics();
  time_.inPhysicsStep = true;
  time_.deltaTime = static_cast<float>(fixed);
  std::vector<Component*> batch;
  while (physicsAccumulator_ + 1e-9 >= fixed && steps < time_.maxPhysicsStepsPerFrame) {
    batch.clear();
    for (Component* c : components_)
      if (c->started_ && eligible(*c)) batch.push_back(c);
    for (Component* c : batch)
      if (eligible(*c)) c->onPhysicsStep();
    physicsAccumulator_ -= fixed;
    ++steps;
  }
  if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
  // A stall beyond the cap is dropped instead of being caught up later.
  if (physicsAccumulator_ >= fixed) physicsAccumulator_ = std::fmod(physicsAccumulator_, fixed);
  time_.inPhysicsStep = false;
  time_.deltaTime = frameDelta;
  time_.physicsStepsThisFrame = steps;
  input_.endPhysics(steps);
}

void World::runFrameSteps() {
  std::vector<Component*> batch;
  batch.reserve(components_.size());
  for (Component* c : components_)
    if (c->started_ && eligible(*c)) batch.push_back(c);
  for (Component* c : batch)
    if (eligible(*c)) c->onFrame();
}

void World::runSystems(FramePhase phase) {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->onPhase(*this, phase);
}

// ---------------------------------------------------------------- delayed calls

void World::addDelayed(Component& c, std::string_view message, float delay) {
  double due = time_.scaledTime + std::max(0.0f, std::isfinite(delay) ? delay : 0.0f);
  delayed_.emplace(DelayKey{due, nextDelaySeq_++}, DelayedCall{&c, std::string(message)});
}

void World::cancelDelayed(Component& c, std::string_view message, bool all) {
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->second.target == &c && (all || it->second.message == message))
      it = delayed_.erase(it);
    else
      ++it;
  }
}

bool World::hasDelayed(const Component& c, std::string_view message) const {
  for (auto& [k, call] : delayed_)
    if (call.target == &c && call.message == message) return true;
  return false;
}

void World::runDelayedCalls() {
  const double now = time_.scaledTime;
  std::vector<DelayKey> due;
  for (auto& [k, call] : delayed_) {
    if (k.due > now) break;
    due.push_back(k);
  }
  for (const DelayKey& k : due) {
    auto it = delayed_.find(k);
    if (it == delayed_.end()) continue;  // cancelled by an earlier call
    DelayedCall call = std::move(it->second);
    delayed_.erase(it);
    if (!call.target->destroyed_) call.target->sendMessage(call.message);
  }
}

// ---------------------------------------------------------------- routines

uint64_t World::addRoutine(Component& c, Routine r) {
  if (!r.valid() || r.done()) return 0;
  if (c.destroyed_ || !c.object_->activeInHierarchy()) {
    log_.warning(std::string(c.typeName()) + " on \"" + c.object_->name() +
                 "\" cannot start a routine while its object is hidden; show the object first");
    return 0;
  }
  uint64_t id = nextRoutineId_++;
  routines_.push_back({id, &c, std::move(r), 0.0});
  // Run it up to its first wait now. The entry is found again by id: the routine may start
  // others, which can move the list's storage.
  RoutineEntry entry = std::move(routines_.back());
  routines_.pop_back();
  advanceRoutine(entry);
  if (!entry.routine.done() && c.object_->activeInHierarchy()) routines_.push_back(std::move(entry));
  return id;
}

void World::advanceRoutine(RoutineEntry& e) {
  e.routine.resume();
  if (e.routine.done()) return;
  auto& p = e.routine.promise();
  e.resumeAt = p.waitForTime ? time_.scaledTime + std::max(0.0f, p.pendingWait) : 0.0;
}

void World::stopRoutine(Component& c, uint64_t id, bool all) {
  for (auto& e : routines_)
    if (e.owner == &c && (all || e.id == id)) e.owner = nullptr;
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.owner == nullptr; });
}

void World::runRoutines() {
  const double now = time_.scaledTime;
  std::vector<uint64_t> ids;
  for (auto& e : routines_)
    if (e.resumeAt <= now) ids.push_back(e.id);
  for (uint64_t id : ids) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineEntry& e) { return e.id == id; });
    if (it == routines_.end() || !it->owner) continue;
    RoutineEntry entry = std::move(*it);
    routines_.erase(it);
    advanceRoutine(entry);
    if (!entry.routine.done() && entry.owner && !entry.owner->destroyed_ && entry.owner->object_->activeInHierarchy())
      routines_.push_back(std::move(entry));
  }
}

void World::objectHidden(GameObject& o) {
  // Routines of components on the hidden subtree end; delayed calls stay.
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.owner->object_->activeInHierarchy(); });
  (void)o;
}

// ---------------------------------------------------------------- destruction and scenes

void World::destroyNow(GameObject& o) {
  if (o.destroyed_) return;
  std::vector<Transform*> kids = o.transform().children();
  for (Transform* k : kids) destroyNow(k->gameObject());
  for (auto& s : systems_) s->onObjectDestroyed(*this, o);
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    cancelDelayed(*c, {}, true);
    std::erase_if(routines_, [&](const RoutineEntry& e) { return e.owner == c.get(); });
    c->destroyed_ = true;
    if (c->created_) c->onDestroy();
  }
  o.destroyed_ = true;
  if (Transform* p = o.transform().parent()) {
    p->removeChild(&o.transform());
    o.transform().parent_ = nullptr;
  }
}

void World::flushDestroyed() {
  if (destroyQueue_.empty()) return;
  auto queue = std::move(destroyQueue_);
  destroyQueue_.clear();
  for (GameObject* o : queue) destroyNow(*o);
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void World::completeSceneLoad() {
  const SceneManager::Entry* e = scenes_.takeDue();
  if (!e) return;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform().parent() && !o->survivesSceneChange_) destroyNow(*o);
  destroyQueue_.clear();
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });

  const std::size_t firstNew = objects_.size();
  ++buildDepth_;
  try {
    e->builder(*this);
  } catch (...) {
    --buildDepth_;
    throw;
  }
  --buildDepth_;
  scenes_.activated(*e);
  for (std::size_t i = firstNew; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.destroyed_ && !o.transform().parent()) createPending(o);
  }
}

// ---------------------------------------------------------------- the frame

void World::tick(float realSeconds) {
  float real = std::isfinite(realSeconds) ? std::clamp(realSeconds, 0.0f, time_.maxFrameTime) : 0.0f;
  if (!(time_.timeScale >= 0.0f) || !std::isfinite(time_.timeScale)) time_.timeScale = 0.0f;
  ++time_.frameCount;
  time_.unscaledDeltaTime = real;
  time_.deltaTime = real * time_.timeScale;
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
