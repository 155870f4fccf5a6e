/*
 * Interpolation, rotation building and angle measurement for the simulation. slerp, angleAxis and
 * angleDegrees take their sines and arccosines from det, so equal arguments give equal bits across
 * C libraries; swapping in the std versions would lose that. eulerDegrees is composed from
 * angleAxis, and slerp hands nearly equal rotations to nlerp.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DetMath.h"

namespace engine {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  glm::vec3 d = target - current;
  float len = glm::length(d);
  // The zero test matters when maxDistance is negative: the first test then fails for coincident
  // points, and the division below would produce NaN.
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * clamp01(t); }
glm::vec3 lerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t) {
  t = clamp01(t);
  // b and -b are the same rotation; picking the sign with a non-negative dot takes the shorter
  // arc.
  glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
  glm::quat r = a * (1.0f - t) + bb * t;
  float len = glm::length(r);
  return len > 0.0f ? r / len : glm::quat(1, 0, 0, 0);
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
  t = clamp01(t);
  glm::quat bb = b;
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0.0f) {
    bb = -b;
    cosTheta = -cosTheta;
  }
  // At 0.9995 theta is about 0.032 radians; nearer to 1 the sine divided by below approaches zero,
  // while nlerp needs no such division.
  if (cosTheta > 0.9995f) return nlerp(a, bb, t);
  float theta = det::acos(std::min(cosTheta, 1.0f));
  float s = det::sin(theta);
  return glm::normalize(a * (det::sin((1.0f - t) * theta) / s) + bb * (det::sin(t * theta) / s));
}

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) {
  float len = glm::length(direction);
  if (len < 1e-7f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = direction / len;
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight up or down: keep the roll that a tiny tilt toward +Z would give.
    r = glm::cross(glm::vec3(0, 0, f.y > 0 ? -1.0f : 1.0f), f);
    // Reached when up and direction both lie along Z, where the substitute axis is parallel to f
    // too.
    if (glm::length(r) < 1e-6f) r = kRight;
  }
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: local X, Y, Z in world space
  return glm::normalize(glm::quat_cast(m));
}

glm::quat angleAxis(float radians, const glm::vec3& axis) {
  float s = 0.0f, c = 1.0f;
  det::sincos(radians * 0.5f, s, c);
  return glm::quat(c, axis.x * s, axis.y * s, axis.z * s);
}

glm::quat eulerDegrees(float pitchX, float yawY, float rollZ) {
  glm::quat qy = angleAxis(glm::radians(yawY), glm::vec3(0, 1, 0));
  glm::quat qx = angleAxis(glm::radians(pitchX), glm::vec3(1, 0, 0));
  glm::quat qz = angleAxis(glm::radians(rollZ), glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

float angleDegrees(const glm::quat& a, const glm::quat& b) {
  // The absolute value treats q and -q as one rotation, and the cap keeps rounding from pushing
  // acos out of its domain. Identity against a quarter turn gives 0.7071, so 45 degrees, doubled
  // to 90.
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return glm::degrees(2.0f * det::acos(d));
}

}  // namespace engine
