#pragma once
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class FigureRenderer;
class ParticleRenderer;
}  // namespace engine

namespace game {

// What a blow shows on the fighter it reaches, beside that fighter's User_Stats. The attacker's
// hit resolution sends the struck fighter's object "HitLanded" or "HitBlocked" at the moment of
// impact:
//   - landed: Figure flashes (its flash set to 1, fading to 0 over FlashSeconds of game time)
//     and a burst of LandedSparks warm sparks flies from the point of contact: the attacker's
//     hand or foot nearest this fighter's head or chest;
//   - blocked: no flash, and BlockedSparks cooler, slower sparks fly from the guard: where the
//     attacker's limb meets this fighter's nearer glove.
// The attacker is the record's Target. Only seen: the sparks draw on the world's presentation
// stream, and while the world builds no poses (nothing draws) no sparks are made. Figure and
// Sparks are optional: without one that part of the show is left out. Owns nothing.
class HitFeedback : public engine::Component {
  ENGINE_COMPONENT(HitFeedback)
 public:
  // The struck fighter's drawn body, which flashes.
  engine::FigureRenderer* Figure = nullptr;
  // The scene's sparks.
  engine::ParticleRenderer* Sparks = nullptr;
  // Game seconds a flash takes to fade, more than 0.
  float FlashSeconds = 0.12f;
  // False: a landed blow does not flash the figure (the sparks still fly).
  bool Flashes = true;
  int LandedSparks = 10;
  int BlockedSparks = 7;

  // Messages from the attacker's hit resolution.
  void HitLanded();
  void HitBlocked();

  static inline const engine::Messages<HitFeedback> kMessages{
      {"HitLanded", &HitFeedback::HitLanded},
      {"HitBlocked", &HitFeedback::HitBlocked},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 protected:
  void onFrame() override;

 private:
  struct Burst {
    int count;
    glm::vec3 colour;    // linear RGB, before each spark's own variation
    float speedLo, speedHi;  // metres per second
    float lifeLo, lifeHi;    // game seconds
    float size;              // metres
  };
  // Where the attacker's striking limb meets one of the named points of this fighter; false
  // when there is no attacker or no pose to read.
  bool contact(const std::string_view* points, int count, glm::vec3& at, glm::vec3& away) const;
  void burst(const Burst& b, const glm::vec3& at, const glm::vec3& away);
  engine::Animator* attacker() const;

  float flashLeft_ = 0.0f;
};

}  // namespace game
