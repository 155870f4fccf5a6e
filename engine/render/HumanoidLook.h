#pragma once
#include <glm/glm.hpp>

namespace engine {

// What a stylised humanoid figure looks like (HumanoidFigure). Colours are linear RGB.
// Convert sRGB colours with engine::srgbToLinear. Height is not here: a figure is drawn at its skeleton's size times its object's scale.
struct HumanoidLook {
  enum class Hair { Bald, Buzz, Short, Curly, Long, Ponytail, Mohawk };

  glm::vec3 skin{0.80f, 0.58f, 0.42f};
  glm::vec3 hairColour{0.08f, 0.06f, 0.05f};
  Hair hair = Hair::Short;
  glm::vec3 top{-1.0f};                         // shirt or vest; any negative channel: bare skin
  glm::vec3 shorts{0.60f, 0.05f, 0.05f};        // trunks
  glm::vec3 shortsTrim{0.95f, 0.95f, 0.95f};    // waistband and side stripe
  glm::vec3 hands{0.75f, 0.06f, 0.06f};         // gloves
  glm::vec3 shoes{0.10f, 0.10f, 0.11f};
  float build = 1.0f;      // girth factor, 0.7 (slim) to 1.4 (heavy); values outside are clamped
  float handScale = 1.0f;  // gloves' size factor, 0.5 to 2 (1: boxing gloves), clamped
};

// An sRGB colour in [0, 1] as linear RGB.
glm::vec3 srgbToLinear(const glm::vec3& srgb);

}  // namespace engine
