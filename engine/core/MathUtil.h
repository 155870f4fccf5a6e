#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// World axes: +Y is up, +Z is forward and +X is to the right of an object that faces +Z
// (a left-handed view, as the player sees the ring). A positive turn about +Y turns +Z
// toward +X, that is, to the right. The renderer alone deals with the mirror this implies.
inline constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Moves current toward target by at most maxDelta without passing it (a negative maxDelta
// moves away). Timers count down with moveTowards(t, 0, dt).
float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);
// Same, without clamping t.
glm::vec3 lerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);

// The rotation by angle radians about axis (unit length; any other length scales the result,
// as it would in the quaternion formula). Runs on the simulation's own sine and cosine.
glm::quat angleAxis(float radians, const glm::vec3& axis);

// Normalised linear interpolation of rotations along the shorter arc, t clamped to [0, 1].
glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t);
// Spherical interpolation along the shorter arc, t clamped to [0, 1].
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

// The rotation that points the forward axis (+Z) along direction, with its up axis as close to
// up as possible. A zero direction gives the identity; a direction parallel to up keeps a
// sensible roll instead of producing NaN.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = kWorldUp);

// Rotation from Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw).
glm::quat eulerDegrees(float pitchX, float yawY, float rollZ);

// Angle in degrees between two rotations, in [0, 180].
float angleDegrees(const glm::quat& a, const glm::quat& b);

float clamp01(float v);

}  // namespace engine
