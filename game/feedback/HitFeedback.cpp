#include "game/feedback/HitFeedback.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "game/fighter/User_Stats.h"

namespace game {

namespace {

constexpr std::string_view kLimbs[] = {"hand.L", "hand.R", "foot.L", "foot.R"};
constexpr std::string_view kBody[] = {"head", "chest"};
constexpr std::string_view kGuard[] = {"hand.L", "hand.R"};
// The struck bones sit inside the head and the chest: the contact lies this far from the struck
// point toward the limb, about the body's surface (never past halfway to the limb).
constexpr float kStruckSurface = 0.11f;
// How far a spark's direction strays from straight back out of the blow, as a share of it.
constexpr float kSpread = 1.1f;
constexpr float kCoreScale = 2.4f;  // the burst's core, in streak radii

}  // namespace

engine::Animator* HitFeedback::attacker() const {
  const auto* stats = gameObject().getComponent<User_Stats>();
  if (!stats || !stats->Target) return nullptr;
  return stats->Target->gameObject().getComponent<engine::Animator>();
}

bool HitFeedback::contact(const std::string_view* points, int count, glm::vec3& at, glm::vec3& away) const {
  const auto* poses = world().system<engine::AnimationSystem>();
  if (!poses || !poses->evaluatePoses) return false;
  const engine::Animator* from = attacker();
  const auto* self = gameObject().getComponent<engine::Animator>();
  if (!from || !self || from->modelPose().empty() || self->modelPose().empty()) return false;
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 limb{0.0f}, struck{0.0f};
  for (std::string_view l : kLimbs)
    for (int i = 0; i < count; ++i) {
      const glm::vec3 a = from->boneWorldPosition(l);
      const glm::vec3 b = self->boneWorldPosition(points[i]);
      if (const float d = glm::distance(a, b); d < best) {
        best = d;
        limb = a;
        struck = b;
      }
    }
  const glm::vec3 toStruck = struck - limb;
  const float gap = glm::length(toStruck);
  const glm::vec3 dir = gap > 1e-4f ? toStruck / gap : glm::vec3(0.0f, 0.0f, 1.0f);
  at = struck - dir * std::min(gap * 0.5f, kStruckSurface);
  away = -dir;
  return true;
}

void HitFeedback::burst(const Burst& b, const glm::vec3& at, const glm::vec3& away) {
  engine::Random& random = world().presentationRandom();
  // A still, brief core reads as the moment of impact; the streaks fly out of it.
  engine::ParticleRenderer::Particle core;
  core.position = at;
  core.colour = b.colour;
  core.size = b.size * kCoreScale;
  core.life = b.lifeLo * 0.6f;
  Sparks->emit(core);
  for (int i = 0; i < b.count; ++i) {
    // One draw per statement: the order of draws in one expression is unspecified.
    const float x = random.rangeReal(-kSpread, kSpread);
    const float y = random.rangeReal(-kSpread, kSpread);
    const float z = random.rangeReal(-kSpread, kSpread);
    const float speed = random.rangeReal(b.speedLo, b.speedHi);
    const float life = random.rangeReal(b.lifeLo, b.lifeHi);
    const float warmth = random.rangeReal(0.85f, 1.0f);
    glm::vec3 dir = away + glm::vec3(x, y, z);
    const float len = glm::length(dir);
    dir = len > 1e-4f ? dir / len : away;
    engine::ParticleRenderer::Particle p;
    p.position = at;
    p.velocity = dir * speed;
    p.colour = glm::vec3(b.colour.x, b.colour.y * warmth, b.colour.z * warmth * warmth);
    p.life = life;
    p.size = b.size;
    Sparks->emit(p);
  }
}

void HitFeedback::HitLanded() {
  if (Figure && Flashes) {
    flashLeft_ = FlashSeconds;
    Figure->flash = 1.0f;
  }
  glm::vec3 at, away;
  if (!Sparks || !contact(kBody, 2, at, away)) return;
  burst({LandedSparks, {1.0f, 0.78f, 0.34f}, 3.0f, 5.5f, 0.10f, 0.17f, 0.026f}, at, away);
}

void HitFeedback::HitBlocked() {
  glm::vec3 at, away;
  if (!Sparks || !contact(kGuard, 2, at, away)) return;
  burst({BlockedSparks, {0.62f, 0.82f, 1.0f}, 1.8f, 3.2f, 0.07f, 0.12f, 0.02f}, at, away);
}

void HitFeedback::onFrame() {
  if (flashLeft_ <= 0.0f || !Figure) return;
  flashLeft_ = std::max(0.0f, flashLeft_ - world().time().deltaTime);
  Figure->flash = FlashSeconds > 0.0f ? flashLeft_ / FlashSeconds : 0.0f;
}

}  // namespace game
