/*
 * Turns a figure's parts into per-copy render data. appendInstances first asks currentPose for
 * model-space bone matrices, then chains object, bone and part transforms and sorts the results
 * into the caller's three lists, adding to what they hold. The rest pose is built only as a
 * fallback and kept in rest_ until a different skeleton is used.
 */
#include "engine/render/FigureRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// At a full flash: the share of white in each part's colour, and the light of its own that
// keeps the lift showing on the figure's shaded side.
constexpr float kFlashWhite = 0.4f;
constexpr float kFlashGlow = 0.3f;

}  // namespace

std::vector<glm::mat4> FigureRenderer::restPose(const Skeleton& skeleton) {
  std::vector<glm::mat4> out(skeleton.boneCount(), glm::mat4(1.0f));
  auto rest = skeleton.restPose();
  auto parents = skeleton.parents();
  // Parents must come before their children: out[parent] is read here already composed, and a
  // later parent would still be identity.
  for (std::size_t i = 0; i < out.size(); ++i) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), rest[i].translation) * glm::mat4_cast(rest[i].rotation);
    out[i] = parents[i] >= 0 ? out[std::size_t(parents[i])] * local : local;
  }
  return out;
}

const std::vector<glm::mat4>& FigureRenderer::currentPose() {
  if (!pose.empty()) return pose;
  // A failed lookup is remembered too, so a figure without an Animator searches its object only
  // once.
  if (!animator && !lookedUp_) {
    animator = gameObject().getComponent<Animator>();
    lookedUp_ = true;
  }
  if (animator && !animator->modelPose().empty()) return animator->modelPose();
  const Skeleton* s = skeleton ? skeleton : (animator ? animator->skeleton() : nullptr);
  if (s != restOf_) {
    rest_ = s ? restPose(*s) : std::vector<glm::mat4>{};
    restOf_ = s;
  }
  return rest_;
}

void FigureRenderer::appendInstances(std::vector<RenderInstance>& capsules, std::vector<RenderInstance>& ellipsoids,
                                     std::vector<RenderInstance>& boxes) {
  // This call must come before `own` is worked out, since it may fill in `animator`.
  const std::vector<glm::mat4>& p = currentPose();
  const bool own = !pose.empty() || !animator;
  const glm::mat4 objectToWorld = (own ? transform() : animator->transform()).localToWorld();
  const float lift = std::clamp(flash, 0.0f, 1.0f);
  for (const FigurePart& part : parts) {
    glm::mat4 bone;
    if (part.bone < 0) {
      bone = objectToWorld;
    } else if (std::size_t(part.bone) < p.size()) {
      bone = objectToWorld * p[std::size_t(part.bone)];
    } else {
      continue;
    }
    RenderInstance inst;
    // A flash of 0.5 mixes in 0.5 * 0.4 = 0.2 white and glows at 0.15.
    inst.colour = glm::vec4(glm::mix(part.colour, glm::vec3(1.0f), lift * kFlashWhite), 1.0f);
    // The 2 in w keeps BatchCollector::addBatch from choosing either VertexLit (w rounds to 1) or
    // Matte (w below 0.5).
    inst.material = {part.roughness, lift * kFlashGlow, part.rim, receivesShadows ? 0.0f : 2.0f};
    switch (part.shape) {
      case FigurePart::Shape::Capsule: {
        glm::vec3 d = part.to - part.from;
        float len = glm::length(d);
        // Coincident ends have no direction to normalise, so they keep the identity turn.
        glm::quat q = len > 1e-6f ? glm::rotation(glm::vec3(0, 1, 0), d / len) : glm::quat(1, 0, 0, 0);
        inst.model = bone * glm::translate(glm::mat4(1.0f), part.from) * glm::mat4_cast(q);
        inst.shape = {part.radiusFrom, part.radiusTo, len, 0.0f};
        capsules.push_back(inst);
        break;
      }
      case FigurePart::Shape::Ellipsoid:
      case FigurePart::Shape::Box: {
        // Read right to left: size stretches the part along its own axes before it is turned and
        // moved.
        inst.model = bone * glm::translate(glm::mat4(1.0f), part.from) * glm::mat4_cast(part.rotation) *
                     glm::scale(glm::mat4(1.0f), part.size);
        (part.shape == FigurePart::Shape::Box ? boxes : ellipsoids).push_back(inst);
        break;
      }
    }
  }
}

}  // namespace engine
