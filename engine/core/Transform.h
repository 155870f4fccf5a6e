#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object, relative to its parent, with the parent and
// the ordered children. World values are computed through the parent chain on demand; the
// world position is kept once computed until the transform moves or one of its ancestors
// changes, and the world rotation until one of them turns or takes another parent, so reading
// them again gives exactly the same values for a walk up the chain that compares one number per
// level.
// A Transform belongs to its GameObject and lives exactly as long as it.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local values (relative to the parent; world values for a root).
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    changed(kMoved);
  }
  void setLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    inverseKept_ = false;
    changed(kTurned);
  }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    changed();
  }

  // World values.
  glm::vec3 position() const;
  glm::quat rotation() const;
  // Product of the scales down the chain (exact without rotated non-uniform parents).
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& worldPosition);
  void setRotation(const glm::quat& worldRotation);

  // The object's axes in world space.
  glm::vec3 forward() const;  // +Z
  glm::vec3 right() const;    // +X
  glm::vec3 up() const;       // +Y

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const;

  // Whether neither this transform nor any ancestor has changed since the world's change count
  // (World::transformChanges) read `count`: its world values are then the same bits as then.
  bool unchangedSince(uint64_t count) const { return kept(count); }
  // Whether its world position is the same bits as then: nothing up the chain changed, and it
  // has neither been placed nor taken another parent (its own turn or scale does not move it).
  bool placeUnchangedSince(uint64_t count) const { return placeKept(count); }

  // Turns the object so its forward axis points at worldPoint, with world up.
  void lookAt(const glm::vec3& worldPoint);
  void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

  // Hierarchy. setParent(nullptr) makes the object a root. With keepWorldPose the world
  // position, rotation and (as far as possible) scale stay the same; otherwise the local
  // values stay. Parenting an object under itself or its own descendant is refused (returns
  // false and changes nothing).
  Transform* parent() const { return parent_; }
  bool setParent(Transform* newParent, bool keepWorldPose = true);
  void detach(bool keepWorldPose = true) { setParent(nullptr, keepWorldPose); }
  std::size_t childCount() const { return children_.size(); }
  // nullptr when index is out of range.
  Transform* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();
  bool isChildOf(const Transform& ancestor) const;
  std::size_t siblingIndex() const;
  // Depth-first search of the descendants by object name; nullptr when none.
  Transform* find(std::string_view name) const;

 private:
  friend class GameObject;
  friend class World;
  void removeChild(Transform* c);
  // Every change of local values or parent goes through here: the transform is stamped with
  // the world's next count, later than any kept value of it or of its descendants. A change of
  // its place or parent (kMoved) and of its rotation or parent (kTurned) is stamped apart as
  // well: its world position depends on nothing else of its own, and its world rotation on
  // nothing but the chain's rotations, so each is kept while the rest changes.
  static constexpr unsigned kMoved = 1, kTurned = 2;
  void changed(unsigned what = 0) {
    if (!changes_) return;
    stamp_ = ++*changes_;
    if (what & kMoved) moveStamp_ = stamp_;
    if (what & kTurned) turnStamp_ = stamp_;
  }
  // glm::inverse(localRotation_), kept until the local rotation changes: a parent's inverse
  // is read by every world placement and turn of its children.
  const glm::quat& inverseLocalRotation() const {
    if (!inverseKept_) {
      inverseLocal_ = glm::inverse(localRotation_);
      inverseKept_ = true;
    }
    return inverseLocal_;
  }
  // Whether a value kept at count `at` still holds: nothing up the chain changed since.
  bool kept(uint64_t at) const {
    if (at == 0) return false;
    for (const Transform* t = this; t; t = t->parent_)
      if (t->stamp_ > at) return false;
    return true;
  }
  // Whether a world position kept at count `at` still holds: not moved itself, nothing above
  // changed.
  bool placeKept(uint64_t at) const {
    if (at == 0 || moveStamp_ > at) return false;
    for (const Transform* t = parent_; t; t = t->parent_)
      if (t->stamp_ > at) return false;
    return true;
  }
  // Whether a world rotation kept at count `at` still holds: nothing up the chain turned since.
  bool turnKept(uint64_t at) const {
    if (at == 0) return false;
    for (const Transform* t = this; t; t = t->parent_)
      if (t->turnStamp_ > at) return false;
    return true;
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // The world's count of transform changes (set by the owner; none: nothing is kept), the
  // count at this transform's last change, at its last move and at its last turn (a new parent
  // is both), and the count when each world value was kept.
  uint64_t* changes_ = nullptr;
  uint64_t stamp_ = 0;
  uint64_t moveStamp_ = 0;
  uint64_t turnStamp_ = 0;
  mutable uint64_t positionAt_ = 0, rotationAt_ = 0;
  mutable glm::vec3 position_{0.0f};
  mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::quat inverseLocal_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool inverseKept_ = false;
};

}  // namespace engine
