#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Short-lived glowing particles (sparks, embers), drawn as small bright streaks that light
// themselves: each is stretched along its velocity and shrinks and dims as it ages. Every frame
// the component steps them on the scaled clock (slow motion slows them, pause holds them): they
// move by their velocity, fall by gravity, slow by drag, and go once their life is spent.
// Positions are world space; the component's own transform is not used.
class ParticleRenderer : public Component {
  ENGINE_COMPONENT(ParticleRenderer)
 public:
  struct Particle {
    glm::vec3 position{0.0f};  // metres, world
    glm::vec3 velocity{0.0f};  // metres per second
    glm::vec3 colour{1.0f};    // linear RGB at birth
    float size = 0.015f;       // radius at birth, metres, more than 0
    float life = 0.15f;        // game seconds it lasts, more than 0
    float age = 0.0f;          // game seconds lived; it goes when age reaches life
  };

  std::vector<Particle> particles;
  glm::vec3 gravity{0.0f, -6.0f, 0.0f};  // metres per second squared
  float drag = 6.0f;        // per second: the speed falls by this fraction of itself each second
  float glow = 2.5f;        // light of its own at birth, times the colour (0 or more)
  float streak = 0.035f;    // seconds of motion each streak spans (its length over its speed)

  // Adds one particle of age 0.
  void emit(const Particle& p);
  // Steps every particle by seconds of game time (0 or less does nothing) and drops the spent.
  void step(float seconds);
  // How far through its life a particle is, in [0, 1].
  static float spent(const Particle& p);

 protected:
  void onFrame() override;
};

}  // namespace engine
