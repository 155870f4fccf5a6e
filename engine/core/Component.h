#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Messages.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Routine;
struct IKGoals;  // filled by onIK; defined by the animation runtime

// Declares a component class's name, used by named lookups and error messages.
#define ENGINE_COMPONENT(ClassName)                                   \
 public:                                                              \
  static constexpr std::string_view kTypeName = #ClassName;           \
  std::string_view typeName() const override { return kTypeName; }

// A behaviour on a scene object. Public fields of a derived class are the scene's values; the
// lifecycle hooks below are called by the world on its one thread:
//   onCreate      once, when the object is first shown (after the scene builder has set fields)
//   onStart       once, before the first frame or physics step in which the component is
//                 shown and enabled
//   onPhysicsStep each fixed physics step (the frame time reads the physics step time)
//   onFrame       each frame
//   onIK          when the object's animator asks for IK goals, after the animation step
//   onDestroy     when the object is destroyed or its scene ends, if it was created
// A hidden object's components get no calls except delayed calls already requested; a
// disabled component gets none of onStart, onPhysicsStep, onFrame or onIK.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual std::string_view typeName() const = 0;
  // The messages this class accepts (delayed calls, animation events, UI bindings).
  virtual const MessageTable* messages() const { return nullptr; }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }

  bool enabled = true;
  bool isCreated() const { return created_; }
  bool isStarted() const { return started_; }
  // Its object has been destroyed (it may still be running its onDestroy).
  bool isDestroyed() const { return destroyed_; }
  // Shown in the hierarchy and enabled.
  bool isActiveAndEnabled() const { return enabled && !destroyed_ && *shown_; }

  // Calls the named message of this component once, delaySeconds game seconds from now
  // (scaled clock: time scale 0 holds it). It runs in the delayed-call phase of the first frame
  // whose game time has reached its due time (to within a microsecond), due calls in due order
  // and equal ones in request order; a call requested in that phase for now runs next frame.
  // A negative or NaN delay means now. Requesting a name again while one is pending adds
  // another call. The call still comes while the object is hidden or the component disabled;
  // it ends with the object or its scene. Throws std::invalid_argument naming the class and
  // the message when the class's table has no such message or the method takes an argument.
  void invoke(std::string_view message, float delaySeconds);
  // Removes every pending delayed call of that name on this component.
  void cancelInvoke(std::string_view message);
  // Removes every pending delayed call on this component.
  void cancelInvoke();
  bool isInvoking(std::string_view message) const;

  // Starts a per-frame routine owned by this component: it runs up to its first wait at once,
  // then resumes at most once per frame, in the routine phase (after the delayed calls) of
  // each later frame, in the order the routines were started. It ends when it returns, when it
  // is stopped (a routine that stops itself ends at its next wait), or when the object is
  // hidden, destroyed or its scene ends. An exception it throws leaves tick() and ends it.
  // Returns an id, or 0 (with a warning in the log) when the object is hidden.
  uint64_t startRoutine(Routine routine);
  void stopRoutine(uint64_t id);
  void stopRoutines();

  // Calls the named message now, if this class accepts it with that argument. Returns false
  // when it does not.
  bool sendMessage(std::string_view message, const MessageArg& arg = {});

 protected:
  virtual void onCreate() {}
  virtual void onStart() {}
  // The defaults do nothing, and say so: the world stops calling a class's step that it does
  // not override. An override never calls these.
  virtual void onFrame();
  virtual void onPhysicsStep();
  virtual void onIK(IKGoals&) { noIK_ = true; }  // the animator stops asking a class without one
  virtual void onDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  friend class ComponentAccess;
  GameObject* object_ = nullptr;
  // The object's own transform and world, kept beside it: components reach them on every step.
  Transform* transform_ = nullptr;
  World* world_ = nullptr;
  // The object's shown-in-hierarchy flag, read by isActiveAndEnabled on every step.
  const bool* shown_ = nullptr;
  uint64_t serial_ = 0;  // creation order across the world
  // The entry of each delayed call requested and not yet run or cancelled, in no order.
  std::vector<const MessageEntry*> pendingCalls_;
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool noFrameStep_ = false;    // onFrame is the default
  bool noPhysicsStep_ = false;  // onPhysicsStep is the default
  bool noIK_ = false;           // onIK is the default
};

// Lets engine systems outside core (the animator) call a component's IK hook.
class ComponentAccess {
 public:
  static void callIK(Component& c, IKGoals& goals) { c.onIK(goals); }
  // Its class keeps the default onIK, which does nothing; known once it has been called.
  static bool keepsDefaultIK(const Component& c) { return c.noIK_; }
};

}  // namespace engine
