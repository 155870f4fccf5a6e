#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class IKHand { Left = 0, Right = 1 };

// What the components of an animated object ask of this frame's pose, filled during the IK
// request (Component::onIK). Weights are clamped to [0, 1]; weight 0 leaves that part of the
// pose as sampled. The goals start empty (all weights 0) at every request.
struct IKGoals {
  struct Hand {
    glm::vec3 position{0.0f};                 // world space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world space
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
  };
  Hand hands[2];
  glm::vec3 lookAtPosition{0.0f};  // world space
  float lookAtWeight = 0.0f;

  void setLookAtPosition(const glm::vec3& p) { lookAtPosition = p; }
  void setLookAtWeight(float w) { lookAtWeight = clampWeight(w); }
  void setHandPosition(IKHand h, const glm::vec3& p) { hands[int(h)].position = p; }
  void setHandRotation(IKHand h, const glm::quat& r) { hands[int(h)].rotation = r; }
  void setHandPositionWeight(IKHand h, float w) { hands[int(h)].positionWeight = clampWeight(w); }
  void setHandRotationWeight(IKHand h, float w) { hands[int(h)].rotationWeight = clampWeight(w); }
  const Hand& hand(IKHand h) const { return hands[int(h)]; }
  bool empty() const {
    return lookAtWeight <= 0.0f && hands[0].positionWeight <= 0.0f && hands[0].rotationWeight <= 0.0f &&
           hands[1].positionWeight <= 0.0f && hands[1].rotationWeight <= 0.0f;
  }

  static float clampWeight(float w) { return w > 0.0f ? (w < 1.0f ? w : 1.0f) : 0.0f; }
};

}  // namespace engine
