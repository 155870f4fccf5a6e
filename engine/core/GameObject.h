#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A node of a scene: a name, a tag, a shown flag, a transform and components. Objects are
// made and owned by the World (World::create); game code holds plain pointers to them, valid
// until the object is destroyed (at the end of the frame that asked for it, or when its scene
// ends).
class GameObject {
 public:
  GameObject(World& world, std::string name, uint64_t id);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // The object's own shown flag, and whether it and all its ancestors are shown.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return shownInHierarchy_; }
  // Showing an object for the first time creates its components (and those of its shown
  // descendants) at once, unless a scene is being built, in which case creation waits until
  // the builder returns. Hiding stops its components' per-frame routines.
  void setActive(bool shown);

  // Adds a component. On a shown object outside a scene build, its onCreate runs at once.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }

  // The first component of type T (or derived from it) on this object; nullptr when none.
  template <class T>
  T* getComponent() const {
    // Components look each other up every frame; the answer only changes when a component is
    // added or destroyed here, so the last few answers are kept until then.
    const std::type_info* type = &typeid(T);
    for (const Found& f : found_)
      if (f.type == type && f.epoch == componentEpoch_) return static_cast<T*>(const_cast<void*>(f.component));
    T* hit = nullptr;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* p = dynamic_cast<T*>(c.get())) {
          hit = p;
          break;
        }
    found_[nextFound_] = {type, hit, componentEpoch_};
    nextFound_ = (nextFound_ + 1) % found_.size();
    return hit;
  }
  // On this object, then depth first through its descendants; includeHidden also searches
  // hidden descendants.
  template <class T>
  T* getComponentInChildren(bool includeHidden = false) const {
    if (T* p = getComponent<T>()) return p;
    for (Transform* ch : transform_.children()) {
      GameObject& g = ch->gameObject();
      if (!includeHidden && !g.activeSelf()) continue;
      if (T* p = g.template getComponentInChildren<T>(includeHidden)) return p;
    }
    return nullptr;
  }
  // The component whose class is named typeName on this object, else on its first child.
  Component* getComponentByName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Sends the message to every component of this object that accepts it with that argument;
  // returns how many did. Calls components even when the object is hidden.
  int sendMessage(std::string_view message, const MessageArg& arg = {});
  // True when some component of this object accepts the message with that kind of argument.
  bool acceptsMessage(std::string_view message, ArgKind kind) const;

  bool isDestroyed() const { return destroyed_; }

 private:
  friend class World;
  friend class Transform;
  void attach(std::unique_ptr<Component> c);
  void hierarchyChanged(bool wasShown);
  void onShownChanged(bool shownNow);
  // Recomputes the cached shown-in-hierarchy flag of this object and its descendants.
  void refreshShown();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  uint64_t id_;
  Transform transform_;
  bool activeSelf_ = true;
  bool shownInHierarchy_ = true;  // activeSelf_ of this object and every ancestor
  bool destroyed_ = false;
  bool survivesSceneChange_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  // Answers of getComponent, valid while componentEpoch_ is unchanged (a component added or
  // destroyed changes it).
  struct Found {
    const std::type_info* type = nullptr;
    const void* component = nullptr;  // the T* found, or null
    uint64_t epoch = 0;
  };
  mutable std::array<Found, 4> found_{};
  mutable std::size_t nextFound_ = 0;
  uint64_t componentEpoch_ = 1;
};

}  // namespace engine
