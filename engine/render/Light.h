#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A light on a scene object. A directional light shines along its object's forward axis (+Z)
// and the first shown one casts the scene's shadows; point and spot lights sit at the object's
// position, a spot shining along forward. The renderer uses the first directional light and
// up to kMaxLocalLights point and spot lights, nearest the camera first.
class Light : public Component {
  ENGINE_COMPONENT(Light)
 public:
  enum class Type { Directional, Point, Spot };
  static constexpr int kMaxLocalLights = 8;

  Type type = Type::Directional;
  glm::vec3 colour{1.0f};
  float intensity = 1.0f;        // 0 or more
  float range = 10.0f;           // metres; point and spot lights fade to 0 there
  float spotAngle = 40.0f;       // degrees, full cone, (0, 180)
  float spotSoftness = 0.25f;    // [0, 1]: the fraction of the cone that fades out at its edge
  // Directional light only: the half width (metres) of the square around shadowFocus that
  // receives shadows, and its centre in world space.
  float shadowHalfExtent = 6.0f;
  glm::vec3 shadowFocus{0.0f};
};

}  // namespace engine
