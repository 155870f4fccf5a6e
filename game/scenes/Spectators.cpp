#include "game/scenes/Spectators.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/render/InstancedRenderer.h"
#include "game/ambience/CrowdState.h"
#include "game/arena/ArenaBuilder.h"
#include "game/arena/RingDimensions.h"
#include "game/content/FighterContent.h"

namespace game {

namespace {

using namespace ring;

// Where the front row's spectators sit along each stand, in [-1, 1] of its length.
constexpr float kPlaces[kSpectatorsPerSide] = {-0.74f, -0.46f, -0.17f, 0.17f, 0.46f, 0.74f};
// The seated clips put the hips over a point this far behind the step's middle: the bench.
constexpr float kBenchBack = 0.2f;
// An instanced spectator this close to an animated one's place gives up its seat.
constexpr float kSeatRadius = 0.45f;

constexpr glm::vec3 kShirts[] = {{0.75f, 0.08f, 0.06f}, {0.08f, 0.2f, 0.7f}, {0.85f, 0.85f, 0.82f}, {0.1f, 0.1f, 0.1f},
                                 {0.9f, 0.6f, 0.08f},   {0.1f, 0.45f, 0.15f}, {0.45f, 0.1f, 0.5f}};
constexpr glm::vec3 kTrousers[] = {{0.05f, 0.06f, 0.12f}, {0.2f, 0.18f, 0.15f}, {0.03f, 0.03f, 0.03f}};
constexpr glm::vec3 kSkins[] = {{0.85f, 0.64f, 0.5f}, {0.7f, 0.48f, 0.33f}, {0.45f, 0.28f, 0.18f},
                                {0.28f, 0.17f, 0.1f}, {0.92f, 0.74f, 0.6f}};
constexpr engine::HumanoidLook::Hair kHair[] = {engine::HumanoidLook::Hair::Short, engine::HumanoidLook::Hair::Bald,
                                                engine::HumanoidLook::Hair::Curly, engine::HumanoidLook::Hair::Long,
                                                engine::HumanoidLook::Hair::Buzz};

engine::HumanoidLook lookOf(int i) {
  engine::HumanoidLook h;
  h.skin = kSkins[i % 5];
  h.hands = h.skin;
  h.handScale = 0.5f;
  h.top = kShirts[(i * 3) % 7];
  h.shorts = h.shortsTrim = kTrousers[i % 3];
  h.hair = kHair[(i * 2) % 5];
  h.build = 0.9f + 0.1f * float(i % 4);
  return h;
}

// The seat's point on the step of side s (0: +Z, 1: +X, 2: -Z, 3: -X) at place t, and the
// yaw, in degrees, that faces the ring.
glm::vec3 seatPoint(int side, float t, float back) {
  const float d = kStandsStart + kRowDepth * 0.5f;
  const glm::vec3 local{t * (d - 0.2f), kFloorY + kRowRise, d + back};
  return glm::vec3(glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * float(side), glm::vec3(0, 1, 0)) *
                   glm::vec4(local, 1.0f));
}

void freeSeats(const Arena& arena, const std::vector<glm::vec3>& seats) {
  if (!arena.crowd) return;
  for (std::size_t c = 0; c < arena.crowd->transform().childCount(); ++c) {
    auto* crowd = arena.crowd->transform().child(c)->gameObject().getComponent<engine::InstancedRenderer>();
    if (!crowd) continue;
    std::erase_if(crowd->instances, [&](const engine::InstancedRenderer::Instance& one) {
      const glm::vec3 at(one.transform[3]);
      return std::any_of(seats.begin(), seats.end(), [&](const glm::vec3& s) {
        return glm::length(glm::vec2(at.x - s.x, at.z - s.z)) < kSeatRadius && std::abs(at.y - s.y) < 0.1f;
      });
    });
  }
}

}  // namespace

std::vector<engine::GameObject*> addSpectators(engine::World& world, const FighterContent& content, Arena& arena) {
  std::vector<engine::GameObject*> out;
  // Nobody sees a world that evaluates no poses (headless watch): two dozen animators there
  // would only cost time.
  if (!engine::AnimationSystem::ensure(world).evaluatePoses) return out;
  std::vector<glm::vec3> seats;
  // Under the crowd, so that emptying the stands takes them too.
  engine::GameObject& group = arena.crowd ? world.create("Spectators", *arena.crowd) : world.create("Spectators");
  for (int side = 0; side < 4; ++side)
    for (int p = 0; p < kSpectatorsPerSide; ++p) {
      const int i = side * kSpectatorsPerSide + p;
      seats.push_back(seatPoint(side, kPlaces[p], 0.0f));
      engine::GameObject& o = world.create("Spectator" + std::to_string(i), group);
      o.transform().setPosition(seatPoint(side, kPlaces[p], kBenchBack));
      o.transform().setRotation(engine::eulerDegrees(0.0f, 180.0f + 90.0f * float(side), 0.0f));
      auto& animator = o.addComponent<engine::Animator>();
      animator.setController(&content.spectatorController(), &content.skeleton());
      auto& figure = o.addComponent<engine::FigureRenderer>();
      figure.animator = &animator;
      figure.skeleton = &content.skeleton();
      figure.parts = engine::humanoidFigure(content.skeleton(), lookOf(i));
      auto& state = o.addComponent<CrowdState>();
      // A steady mix: every variant on every side, a third clapping, one in five cheering.
      state.ID = (i + side) % 3;
      state.Clap = i % 3 == 1;
      state.Celeberate = i % 5 == 2;
      out.push_back(&o);
    }
  freeSeats(arena, seats);
  return out;
}

}  // namespace game
