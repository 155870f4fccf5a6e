#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NodePool.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

class Camera;
class World;

// The points of the frame at which engine systems outside core (platform events, UI events,
// animation, presentation) do their work.
enum class FramePhase {
  Input,       // before the input state is folded in: devices push their events
  UiEvents,    // after the physics steps, before the frame step
  Animation,   // after delayed calls and routines
  EndOfFrame,  // after destroyed objects are gone and the store is saved: the scene is read
};

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void onPhase(World& world, FramePhase phase) = 0;
  // Whether onPhase does anything at phase (default: every phase). Asked once, when the
  // system is added: the world then calls it at those phases alone, so the answer must hold.
  virtual bool runsIn(FramePhase) const { return true; }
  // An object is about to be destroyed (its scene ended or it was destroyed): drop pointers.
  virtual void onObjectDestroyed(World&, GameObject&) {}
  // A scene load is under way: the old scene has ended and this one is about to be built.
  virtual void onSceneLoad(World&, int /*buildIndex*/, const std::string& /*name*/) {}
};

// The game world: scene objects, the frame loop, clocks, delayed calls, per-frame routines,
// scenes, the random generator, input, the preference store and the log. One thread; one world
// per game (tests make as many as they like).
//
// tick() runs one frame in this order:
//   1 input   2 pending scene load   3 start steps   4 physics steps   5 UI events
//   6 frame steps   7 due delayed calls, then routines   8 animation
//   9 destroyed objects go, the store saves if changed, presentation reads the scene
// Every phase works on a snapshot: components created or shown during a phase take part from
// the next phase on (start steps excepted: a component shown during the start phase starts in
// it), and a component hidden or disabled during a phase gets no further call in it.
// Each physics step of a frame takes a fresh snapshot. A component created or shown after the
// start phase starts just before the next physics step or frame step, so its start step still
// comes before its first other step; one enabled after the start phase starts next frame.
class World {
 public:
  explicit World(uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Objects ---
  // A new shown root object in the current scene.
  GameObject& create(std::string name);
  // A new object under parent (local pose identity).
  GameObject& create(std::string name, GameObject& parent);
  // Destroys the object and its descendants at the end of this frame (they take part in the
  // rest of it); their delayed calls and routines end with them.
  void destroy(GameObject& object);
  // Keeps a root object (and its descendants) through scene loads.
  void keepAcrossScenes(GameObject& object);
  // The first shown object with this tag, in creation order; nullptr when none.
  GameObject* findWithTag(std::string_view tag) const;
  // The first object (shown or not, when includeHidden) with this name.
  GameObject* findByName(std::string_view name, bool includeHidden = false) const;
  // The first component of type T on a shown object, in creation order; nullptr when none.
  template <class T>
  T* findObjectOfType(bool includeHidden = false) const {
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeHidden && !o->activeInHierarchy())) continue;
      if (T* c = o->getComponent<T>()) return c;
    }
    return nullptr;
  }
  // The same by class name (a component's typeName()), for code that must not link the class
  // it looks for and then talks to it by messages.
  Component* findObjectOfType(std::string_view typeName, bool includeHidden = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeHidden = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeHidden && !o->activeInHierarchy())) continue;
      for (auto& c : o->components())
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    }
    return out;
  }
  // Every live object, in creation order.
  std::vector<GameObject*> objects() const;
  std::size_t objectCount() const { return objects_.size(); }
  // The shown, enabled Camera on an object tagged "MainCamera" (else the first shown camera).
  Camera* mainCamera() const;

  // --- The frame ---
  // Runs one frame that took realSeconds of wall time (capped at time().maxFrameTime).
  void tick(float realSeconds);
  // Builds the scene whose load is pending (phase 2) and runs the start steps of what it made
  // (phase 3) now, so that the next tick begins at its physics steps; no clock moves and no
  // frame is counted. For a world made on one thread and then handed to the one that ticks it,
  // before its first tick. Does nothing unless a load() (not a loadAsync()) is pending.
  void completePendingLoad();
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  // Game seconds gathered toward the next physics step (0 up to one step), read and set to
  // carry a world's clocks into another exactly.
  double physicsBacklog() const { return physicsAccumulator_; }
  void setPhysicsBacklog(double seconds) { physicsAccumulator_ = seconds; }
  // Asks the frame loop to stop. The frame under way runs to its end (the preference store
  // writes if anything changed); the runner then stops before the next frame. Asking again
  // changes nothing; the request is never withdrawn.
  void requestQuit() { quitRequested_ = true; }
  // True once requestQuit() was called, by a component or by the window's close event.
  bool quitRequested() const { return quitRequested_; }

  // --- Services ---
  SceneManager& scenes() { return scenes_; }
  // The fight's stream: every draw that can change what happens in the game.
  Random& random() { return random_; }
  // Presentation's own stream, seeded from the world's seed: what is only seen or heard (the
  // camera shake, the music, the crowd) draws here, so that nothing seen or heard, nor a
  // setting that changes how often it draws, can change who wins.
  Random& presentationRandom() { return presentationRandom_; }
  Input& input() { return input_; }
  PrefStore& prefs() { return prefs_; }
  Log& log() { return log_; }

  // Systems are called at their phases in the order added; the world owns them.
  template <class T>
  T& addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    for (std::size_t i = 0; i < phaseSystems_.size(); ++i)
      if (ref.runsIn(static_cast<FramePhase>(i))) phaseSystems_[i].push_back(&ref);
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* system() const {
    // Components ask for systems every frame; systems are only ever added, so an answer holds
    // while their count is the same.
    const std::type_info* type = &typeid(T);
    for (const FoundSystem& f : foundSystems_)
      if (f.type == type && f.count == systems_.size()) return static_cast<T*>(const_cast<void*>(f.system));
    T* hit = nullptr;
    for (auto& s : systems_)
      if (auto* p = dynamic_cast<T*>(s.get())) {
        hit = p;
        break;
      }
    foundSystems_[nextFoundSystem_] = {type, hit, systems_.size()};
    nextFoundSystem_ = (nextFoundSystem_ + 1) % foundSystems_.size();
    return hit;
  }

  // --- Delayed calls and routines (used through Component) ---
  std::size_t pendingDelayedCalls() const { return delayed_.size(); }
  // Routines that have not ended.
  std::size_t runningRoutines() const;

  // True while a scene builder runs: components of shown objects are created when it returns.
  bool building() const { return buildDepth_ > 0; }

  // Components in creation order (including not yet created ones of hidden objects).
  const std::vector<Component*>& allComponents() const { return components_; }
  // Changes whenever a component is added to allComponents() or a destroyed one leaves it, so
  // a system can keep a list drawn from it and know when to draw it again.
  uint64_t componentListVersion() const { return componentListVersion_; }
  // Changes whenever an object is shown or hidden in the hierarchy (activeInHierarchy()
  // changes for it and its descendants), so code that picks the shown ones from a fixed set
  // can keep its pick until this moves.
  uint64_t shownVersion() const { return shownVersion_; }
  // Count of transform changes so far (see Transform::unchangedSince).
  uint64_t transformChanges() const { return transformChanges_; }

 private:
  friend class Component;
  friend class GameObject;

  struct DelayKey {
    double due;     // scaled time
    uint64_t seq;   // request order among equal due times
    bool operator<(const DelayKey& o) const { return due < o.due || (due == o.due && seq < o.seq); }
  };
  struct DelayedCall {
    Component* target;
    const MessageEntry* entry;  // in the target class's static table
  };
  struct RoutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    Routine routine;
    bool waitForTime = false;
    double resumeAt = 0.0;    // scaled time, when waitForTime
    uint64_t lastFrame = 0;   // the frame it last ran in; it runs at most once a frame
    bool stopped = false;     // ended; its frame is freed at the next compaction
  };

  void registerComponent(Component& c);
  void createPending(GameObject& root);
  void createComponent(Component& c);
  void runStartSteps();
  void startCandidates();
  void startNow(Component& c);
  void runPhysicsSteps();
  void runFrameSteps();
  // Fills batch_ with the started, eligible components of list (framed_ or physical_), in
  // creation order.
  void snapshotStepped(const std::vector<Component*>& list);
  void runDelayedCalls();
  void runRoutines();
  void runSystems(FramePhase phase);
  void completeSceneLoad();
  void destroyNow(GameObject& o);
  void flushDestroyed();
  void sweepEnded();
  void compactRoutines();
  void objectHidden(GameObject& o);
  void addDelayed(Component& c, const MessageEntry& entry, float delay);
  void cancelDelayed(Component& c, std::string_view message, bool all);
  bool hasDelayed(const Component& c, std::string_view message) const;
  uint64_t addRoutine(Component& c, Routine r);
  void stopRoutine(Component& c, uint64_t id, bool all);
  void advanceRoutine(RoutineEntry& e);
  bool eligible(const Component& c) const;
  // eligible(), for a component of the current batch_ during its phase's steps.
  bool stillEligible(const Component& c) const;
  bool reached(double due) const;

  Time time_;
  SceneManager scenes_;
  Random random_;
  Random presentationRandom_;
  Input input_;
  PrefStore prefs_;
  Log log_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  // Per phase, in FramePhase order, the systems that run in it.
  std::array<std::vector<WorldSystem*>, 4> phaseSystems_;
  struct FoundSystem {
    const std::type_info* type = nullptr;
    const void* system = nullptr;  // the T* found, or null
    std::size_t count = 0;         // systems_.size() when found
  };
  mutable std::array<FoundSystem, 4> foundSystems_{};
  mutable std::size_t nextFoundSystem_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::vector<GameObject*> destroyQueue_;
  // Calls come and go every frame (the director asks for a shot each frame of the intro and
  // cancels the rest): their nodes are recycled rather than allocated each time.
  NodePool delayedNodes_;
  using DelayedMap = std::map<DelayKey, DelayedCall, std::less<DelayKey>,
                              NodePool::Allocator<std::pair<const DelayKey, DelayedCall>>>;
  DelayedMap delayed_{DelayedMap::allocator_type(delayedNodes_)};
  // Heap entries: a routine may start others while it runs, and its own entry must stay put.
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  // Per-phase snapshots, kept to avoid an allocation per phase.
  std::vector<Component*> batch_;
  std::vector<DelayKey> dueCalls_;
  // Started components of shown objects, not destroyed, in creation order, leaving out those
  // whose step is known to be the default; redrawn from components_ when steppedDirty_.
  std::vector<Component*> framed_;
  std::vector<Component*> physical_;
  bool steppedDirty_ = true;
  double physicsAccumulator_ = 0.0;
  uint64_t componentListVersion_ = 0;
  uint64_t shownVersion_ = 0;
  // Counts changes of transforms' local values or parents (Transform keeps world values by it).
  uint64_t transformChanges_ = 1;
  uint64_t nextObjectId_ = 1;
  uint64_t nextSerial_ = 1;
  uint64_t nextDelaySeq_ = 1;
  uint64_t nextRoutineId_ = 1;
  int buildDepth_ = 0;
  bool quitRequested_ = false;
  int routineDepth_ = 0;          // routines running right now (a routine may start another)
  std::size_t unstarted_ = 0;     // created components not yet started (hidden ones included)
  // Those components, for the start phase to look at instead of every component of the scene;
  // it drops the started and destroyed ones and keeps them in creation order.
  std::vector<Component*> waiting_;
  bool waitingSorted_ = true;
  // Created or shown since the last start pass; started before the next physics or frame step.
  std::vector<Component*> startCandidates_;
};

}  // namespace engine
