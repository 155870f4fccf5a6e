/*
 * Converts between local and world values by walking the parent chain. World position and rotation
 * are cached against a change counter: setters stamp the transform through changed(), and readers
 * recompute once a relevant stamp in the chain is later than the count they kept. Code that writes
 * a local value or parent_ must therefore call changed(), and code that writes the rotation must
 * also clear inverseKept_. setParent relinks the child lists and then rebuilds the local pose from
 * world values read beforehand.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

namespace engine {

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  if (placeKept(positionAt_)) return position_;
  position_ = parent_->transformPoint(localPosition_);
  // Kept at count 7, the value fails once an ancestor is stamped 8. Without a counter positionAt_
  // stays 0, which placeKept rejects, so each read recomputes.
  if (changes_) positionAt_ = *changes_;
  return position_;
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (turnKept(rotationAt_)) return rotation_;
  // Normalizing at each level stops rounding errors from building up down a deep chain.
  rotation_ = glm::normalize(parent_->rotation() * localRotation_);
  if (changes_) rotationAt_ = *changes_;
  return rotation_;
}

glm::vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale() * localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  changed(kMoved);
}

void Transform::setRotation(const glm::quat& r) {
  // A root parent's world rotation is its local one, whose inverse it keeps.
  const Transform* p = parent_;
  // World rotation is parent times local, so the local one is the parent's inverse times r, in
  // that order.
  if (!p)
    localRotation_ = glm::normalize(r);
  else
    localRotation_ = glm::normalize((p->parent_ ? glm::inverse(p->rotation()) : p->inverseLocalRotation()) * r);
  // Otherwise children placed later would be converted with the inverse of the old rotation.
  inverseKept_ = false;
  changed(kTurned);
}

glm::vec3 Transform::forward() const { return rotation() * kForward; }
glm::vec3 Transform::right() const { return rotation() * kRight; }
glm::vec3 Transform::up() const { return rotation() * kWorldUp; }

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
  return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

// Both walk the parent chain applying scale, rotation and translation in turn: the same result
// as the matrix products, without building or inverting a matrix per level.
glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  // The order is scale, turn, shift: local x 2 with scale 2, no rotation and position 10 gives 14.
  glm::vec3 p = localRotation_ * (localScale_ * local) + localPosition_;
  return parent_ ? parent_->transformPoint(p) : p;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  // Undoes transformPoint from the outermost parent inwards, with the steps reversed: 14 less
  // position 10 is 4, divided by scale 2 is 2.
  glm::vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  p = inverseLocalRotation() * (p - localPosition_);
  // A zero scale flattens an axis; the point's place along it is taken as 0 rather than NaN.
  // Most transforms are unscaled, and a division by 1 gives the value itself.
  auto unscale = [](float v, float s) { return s == 1.0f ? v : s != 0.0f ? v / s : 0.0f; };
  return {unscale(p.x, localScale_.x), unscale(p.y, localScale_.y), unscale(p.z, localScale_.z)};
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

void Transform::lookAt(const glm::vec3& worldPoint) { setRotation(lookRotation(worldPoint - position())); }

bool Transform::isChildOf(const Transform& ancestor) const {
  // Starting at this makes a transform count as its own child, which is how setParent refuses
  // self-parenting.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

std::size_t Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<std::size_t>(it - parent_->children_.begin());
}

Transform* Transform::find(std::string_view name) const {
  for (Transform* c : children_) {
    // A match deep under an earlier child wins over a later direct child.
    if (c->gameObject().name() == name) return c;
    if (Transform* t = c->find(name)) return t;
  }
  return nullptr;
}

void Transform::removeChild(Transform* c) { std::erase(children_, c); }

bool Transform::setParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return true;
  if (newParent && newParent->isChildOf(*this)) return false;
  // The world pose must be read while parent_ still names the old parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  bool wasShown = owner_->activeInHierarchy();
  if (parent_) parent_->removeChild(this);
  parent_ = newParent;
  // The new ancestors may carry stamps older than the kept counts; without this stamp, values from
  // the old chain would still pass as current.
  changed(kMoved | kTurned);
  // The object becomes the new parent's last child.
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    setPosition(wp);
    setRotation(wr);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent scale of 3 becomes local 2. On an axis where the parent's scale
    // is 0, the world value is taken as it is, avoiding a division by zero.
    localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    // The scale was written directly, and the world positions of descendants depend on it.
    changed();
  }
  // Runs last, with the links and pose final, and passes on the state read before the move.
  owner_->hierarchyChanged(wasShown);
  return true;
}

}  // namespace engine
