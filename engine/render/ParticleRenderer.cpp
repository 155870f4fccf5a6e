#include "engine/render/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

void ParticleRenderer::emit(const Particle& p) {
  particles.push_back(p);
  particles.back().age = 0.0f;
}

void ParticleRenderer::step(float seconds) {
  if (!(seconds > 0.0f) || particles.empty()) return;
  // Exponential drag is exact for any frame time, so a slow frame does not overshoot.
  const float keep = std::exp(-std::max(drag, 0.0f) * seconds);
  for (Particle& p : particles) {
    p.velocity = p.velocity * keep + gravity * seconds;
    p.position += p.velocity * seconds;
    p.age += seconds;
  }
  std::erase_if(particles, [](const Particle& p) { return !(p.age < p.life); });
}

float ParticleRenderer::spent(const Particle& p) {
  return p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
}

void ParticleRenderer::onFrame() { step(world().time().deltaTime); }

}  // namespace engine
