/*
 * Solves the bend with the law of cosines: the two bone lengths and the distance to the target fix
 * how far the middle joint sits off the line from start to target, and the pole picks the side.
 * The solved positions become two model-space turns, the first carrying the whole chain and the
 * second the lower bone, each then re-expressed in its joint's own frame. Weight fades the
 * finished corrections, not the positions.
 */
#include "engine/anim/TwoBoneIKJob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace engine {

namespace {

constexpr float kEpsilon = 1e-6f;

// The shortest-arc rotation taking direction a onto direction b (both non-zero).
glm::quat rotationBetween(glm::vec3 a, glm::vec3 b) {
  a = glm::normalize(a);
  b = glm::normalize(b);
  float d = glm::dot(a, b);
  if (d > 1.0f - 1e-7f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Opposite directions have a vanishing cross product, so a half turn about some perpendicular
  // axis is used instead.
  if (d < -1.0f + 1e-7f) {
    glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
    return engine::angleAxis(3.14159265f, glm::normalize(axis));
  }
  glm::vec3 c = glm::cross(a, b);
  // This has the half angle built in: at 90 degrees d is 0 and c has length 1, so w normalizes to
  // 0.707, the cosine of 45 degrees.
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::vec3 anyPerpendicular(const glm::vec3& v) {
  glm::vec3 p = glm::cross(v, glm::vec3(0, 1, 0));
  if (glm::dot(p, p) < 1e-6f) p = glm::cross(v, glm::vec3(1, 0, 0));
  return glm::normalize(p);
}

}  // namespace

bool TwoBoneIKJob::validate() const {
  if (!start || !middle || !end || !startCorrection || !middleCorrection) return false;
  if (!(weight >= 0.0f && weight <= 1.0f)) return false;
  return glm::length(middle->translation - start->translation) > kEpsilon &&
         glm::length(end->translation - middle->translation) > kEpsilon;
}

bool TwoBoneIKJob::run() const {
  if (!validate()) return false;
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  *startCorrection = identity;
  *middleCorrection = identity;
  const glm::vec3 a = start->translation, b = middle->translation, c = end->translation;
  const float upper = glm::length(b - a), lower = glm::length(c - b);
  glm::vec3 toTarget = target - a;
  float dist = glm::length(toTarget);
  if (reached) *reached = dist <= upper + lower && dist >= std::fabs(upper - lower);
  if (weight <= 0.0f || dist < kEpsilon) return true;
  const glm::vec3 dir = toTarget / dist;
  // The added kEpsilon keeps reach above zero for equal bones, as it is a divisor below.
  const float reach = std::clamp(dist, std::fabs(upper - lower) + kEpsilon, upper + lower);

  // Where the middle joint goes: on the circle the two lengths allow, toward the pole.
  float cosA = std::clamp((upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach), -1.0f, 1.0f);
  float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  glm::vec3 bend = pole - dir * glm::dot(pole, dir);
  // A pole along the target line gives no side, so the present bend is kept; a straight chain then
  // takes an arbitrary one.
  if (glm::dot(bend, bend) < 1e-8f) bend = (b - a) - dir * glm::dot(b - a, dir);
  bend = glm::dot(bend, bend) < 1e-8f ? anyPerpendicular(dir) : glm::normalize(bend);
  // With lengths 3 and 4 and reach 5, cosA is 0.6 and sinA 0.8: the joint lands 1.8 along dir and
  // 2.4 toward the bend.
  const glm::vec3 b2 = a + upper * (dir * cosA + bend * sinA);
  const glm::vec3 c2 = a + dir * reach;

  // Model-space turns of the two joints, then the same turns seen in each joint's own frame.
  const glm::quat q1 = rotationBetween(b - a, b2 - a);
  // Where the end lands after the first turn alone; q2 supplies only what remains.
  const glm::vec3 c1 = a + q1 * (c - a);
  const glm::quat q2 = rotationBetween(c1 - b2, c2 - b2);
  glm::quat startFix = glm::inverse(start->rotation) * q1 * start->rotation;
  // The start's turn has already carried the middle joint to q1 * rotation, so q2 is conjugated by
  // that product.
  glm::quat middleFix = glm::inverse(middle->rotation) * glm::inverse(q1) * q2 * q1 * middle->rotation;
  if (weight < 1.0f) {
    startFix = engine::slerp(identity, startFix, weight);
    middleFix = engine::slerp(identity, middleFix, weight);
  }
  *startCorrection = glm::normalize(startFix);
  *middleCorrection = glm::normalize(middleFix);
  return true;
}

}  // namespace engine
