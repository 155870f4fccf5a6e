#include "game/arena/ArenaBuilder.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/InstancedRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderEnvironment.h"
#include "game/arena/RingDimensions.h"

namespace game {

namespace {

using engine::Mesh;
namespace shapes = engine::shapes;
using namespace ring;

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

// Colours, linear RGB.
constexpr glm::vec4 kCanvas{0.62f, 0.66f, 0.74f, 1.0f};
constexpr glm::vec4 kCanvasLogo{0.10f, 0.16f, 0.42f, 1.0f};
constexpr glm::vec4 kApronEdge{0.75f, 0.06f, 0.05f, 1.0f};
constexpr glm::vec4 kSkirt{0.03f, 0.04f, 0.12f, 1.0f};
constexpr glm::vec4 kPost{0.55f, 0.56f, 0.60f, 1.0f};
constexpr glm::vec4 kRedCorner{0.80f, 0.05f, 0.04f, 1.0f};
constexpr glm::vec4 kBlueCorner{0.05f, 0.15f, 0.75f, 1.0f};
constexpr glm::vec4 kNeutral{0.85f, 0.85f, 0.85f, 1.0f};
constexpr glm::vec4 kRopeColours[3] = {{0.85f, 0.05f, 0.05f, 1}, {0.92f, 0.92f, 0.92f, 1}, {0.06f, 0.14f, 0.75f, 1}};
constexpr glm::vec4 kHallFloor{0.05f, 0.05f, 0.06f, 1.0f};
constexpr glm::vec4 kRingFloor{0.10f, 0.10f, 0.12f, 1.0f};
constexpr glm::vec4 kBarrier{0.06f, 0.07f, 0.16f, 1.0f};
constexpr glm::vec4 kStep{0.13f, 0.12f, 0.13f, 1.0f};
constexpr glm::vec4 kSeat{0.30f, 0.05f, 0.06f, 1.0f};
constexpr glm::vec4 kTruss{0.18f, 0.18f, 0.20f, 1.0f};
constexpr glm::vec4 kLamp{1.0f, 0.95f, 0.85f, 1.0f};

engine::GameObject& meshObject(engine::World& world, engine::GameObject& parent, const char* name,
                               std::shared_ptr<const Mesh> mesh, float roughness, bool castsShadow, int drawOrder,
                               float emissive = 0.0f) {
  engine::GameObject& o = world.create(name, parent);
  auto& r = o.addComponent<engine::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material.roughness = roughness;
  r.material.emissive = emissive;
  r.castsShadow = castsShadow;
  r.drawOrder = drawOrder;
  // The hall beyond the ring is lit per vertex: it takes no shadows and most of the pixels.
  r.material.vertexLit = drawOrder >= 5;
  return o;
}

// The canvas cells [i0, i1) x [j0, j1) of a grid of `cells` squares a side over the canvas, at the
// same vertices as the whole grid would have.
Mesh canvasCells(int cells, int i0, int i1, int j0, int j1) {
  const float h = kHalfPlatform - 0.08f;
  Mesh m;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      float x = -h + 2.0f * h * float(i) / float(cells), z = -h + 2.0f * h * float(j) / float(cells);
      m.vertices.push_back({{x, kCanvasTop + 0.001f, z}, {0, 1, 0}, kCanvas, 0});
    }
  const uint32_t row = uint32_t(i1 - i0 + 1);
  for (int j = 0; j < j1 - j0; ++j)
    for (int i = 0; i < i1 - i0; ++i) {
      uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
    }
  return m;
}

// The platform in pieces, topmost first: the depth test then skips what lies under it (the
// boxes' tops under the canvas, the canvas under the logo) instead of shading it and painting
// over it. The canvas inside the ropes' shadows comes in tiles, so a frame looks the shadow map
// up only on the tiles a shadow can reach.
constexpr int kCanvasCells = 24;
constexpr int kTileCells = 3;  // the outer ring of tiles lies in the ropes' shadows

Mesh canvasLogo() {
  Mesh m;
  m.append(shapes::disc(0.8f, 40, kCanvasLogo), at({0, kCanvasTop + 0.005f, 0}));
  m.append(shapes::disc(0.95f, 40, kCanvas), at({0, kCanvasTop + 0.004f, 0}));
  m.append(shapes::disc(1.1f, 40, kCanvasLogo), at({0, kCanvasTop + 0.003f, 0}));
  return m;
}

Mesh canvasEdge() {
  Mesh m;
  const int n = kCanvasCells, t = kTileCells;
  m.append(canvasCells(n, 0, n, 0, t));
  m.append(canvasCells(n, 0, n, n - t, n));
  m.append(canvasCells(n, 0, t, t, n - t));
  m.append(canvasCells(n, n - t, n, t, n - t));
  return m;
}

Mesh platformBody() {
  Mesh m;
  const float h = kCanvasHeight;
  m.append(shapes::box({kHalfPlatform + 0.02f, 0.03f, kHalfPlatform + 0.02f}, kApronEdge), at({0, kCanvasTop - 0.03f, 0}));
  m.append(shapes::box({kHalfPlatform, h * 0.5f - 0.02f, kHalfPlatform}, kSkirt), at({0, kFloorY + h * 0.5f - 0.02f, 0}));
  return m;
}


Mesh post(int i) {
  Mesh m;
  const float c = kPostCorner;
  const glm::vec2 corners[4] = {{-c, -c}, {c, -c}, {c, c}, {-c, c}};
  const glm::vec4 pads[4] = {kRedCorner, kNeutral, kBlueCorner, kNeutral};
  glm::vec3 base{corners[i].x, kCanvasTop, corners[i].y};
  m.append(shapes::cylinder(kPostRadius, kPostHeight, 12, kPost), at(base));
  m.append(shapes::sphere(12, 6, kPost), at(base + glm::vec3(0, kPostHeight, 0)) *
                                             glm::scale(glm::mat4(1.0f), glm::vec3(kPostRadius)));
  // Turnbuckle pads facing the ring, at each rope.
  glm::vec3 inward = glm::normalize(glm::vec3(-corners[i].x, 0, -corners[i].y));
  for (float y : kRopeHeights) {
    glm::mat4 pad = at(base + inward * 0.1f + glm::vec3(0, y, 0)) *
                    glm::rotate(glm::mat4(1.0f), std::atan2(inward.x, inward.z), glm::vec3(0, 1, 0));
    m.append(shapes::box({0.12f, 0.13f, 0.09f}, pads[i]), pad);
  }
  return m;
}

// The three ropes from post i to the next, each a piece of its own: a side's shadow then
// covers only the strip it falls on.
Mesh ropes(int i) {
  Mesh m;
  const float c = kPostCorner;
  const glm::vec2 corners[4] = {{-c, -c}, {c, -c}, {c, c}, {-c, c}};
  glm::vec2 a = corners[i], b = corners[(i + 1) % 4];
  for (int k = 0; k < 3; ++k) {
    float y = kCanvasTop + kRopeHeights[k];
    // Ropes sag a little toward the middle of a side.
    glm::vec3 pa{a.x, y, a.y}, pb{b.x, y, b.y}, mid = (pa + pb) * 0.5f - glm::vec3(0, 0.04f, 0);
    m.append(shapes::cylinderBetween(pa, mid, kRopeRadius, 8, kRopeColours[k]));
    m.append(shapes::cylinderBetween(mid, pb, kRopeRadius, 8, kRopeColours[k]));
  }
  return m;
}

Mesh hallFloor() {
  Mesh m;
  // The floor inside the barrier first, lying on the hall's: the depth test skips the hall's
  // floor under it.
  m.append(shapes::gridXZ(kBarrierHalf, kBarrierHalf, 14, kRingFloor), at({0, kFloorY + 0.002f, 0}));
  m.append(shapes::gridXZ(40.0f, 40.0f, 10, kHallFloor), at({0, kFloorY, 0}));
  // The barrier: four low walls.
  const float bh = 0.55f, bt = 0.08f;
  for (int s = 0; s < 4; ++s) {
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * float(s), glm::vec3(0, 1, 0));
    m.append(shapes::box({kBarrierHalf, bh * 0.5f, bt}, kBarrier), turn * at({0, kFloorY + bh * 0.5f, kBarrierHalf}));
  }
  return m;
}

// Seat position of row r, place t in [-1, 1] along side s (0: +Z, 1: +X, 2: -Z, 3: -X), and the
// turn that faces the ring.
glm::mat4 seat(int side, int row, float t) {
  const float d = kStandsStart + kRowDepth * (float(row) + 0.5f);
  const float y = kFloorY + kRowRise * float(row + 1);
  const float half = d - 0.2f;
  glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * float(side), glm::vec3(0, 1, 0));
  // A spectator faces -Z of the side's frame, toward the ring.
  return turn * at({t * half, y, d}) * glm::rotate(glm::mat4(1.0f), glm::pi<float>(), glm::vec3(0, 1, 0));
}

Mesh stands() {
  Mesh m;
  for (int s = 0; s < 4; ++s) {
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * float(s), glm::vec3(0, 1, 0));
    for (int r = 0; r < kRows; ++r) {
      const float d = kStandsStart + kRowDepth * (float(r) + 0.5f);
      const float top = kRowRise * float(r + 1);
      const float half = d + kRowDepth * 0.5f;
      m.append(shapes::box({half, top * 0.5f, kRowDepth * 0.5f}, kStep), turn * at({0, kFloorY + top * 0.5f, d}));
      // The seat bench along the row's back half.
      m.append(shapes::box({half - 0.3f, 0.1f, 0.2f}, kSeat), turn * at({0, kFloorY + top + 0.1f, d + 0.25f}));
    }
    // The back wall behind the top row.
    const float back = kStandsStart + kRowDepth * float(kRows) + 0.2f;
    m.append(shapes::box({back + 0.3f, 2.5f, 0.2f}, kStep * 0.7f), turn * at({0, kFloorY + 2.5f, back}));
  }
  return m;
}

// A spectator seen from the ring, in one mesh for one instance: the body and arms take the
// instance's colour (the shirt), the head its second colour (the skin: vertex alpha 0).
Mesh spectator(bool armsUp) {
  Mesh m;
  m.append(shapes::box({0.22f, 0.3f, 0.13f}), at({0, 0.45f, 0}));
  // Arms as thin boxes: a spectator is a few pixels tall, and every vertex counts hundreds of
  // times over. Lowered arms are part of the body's box.
  if (armsUp) {
    Mesh arm = shapes::box({0.05f, 0.27f, 0.05f});
    for (float sx : {-1.0f, 1.0f})
      m.append(arm, at({sx * 0.25f, 0.7f, 0}) * glm::rotate(glm::mat4(1.0f), sx * 0.35f, glm::vec3(0, 0, 1)) *
                        at({0, 0.27f, 0}));
  }
  Mesh head = shapes::sphere(6, 3, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  m.append(head, at({0, 0.92f, 0}) * glm::scale(glm::mat4(1.0f), glm::vec3(0.12f, 0.14f, 0.12f)));
  return m;
}

// The spectator for low render quality: the body and a box of a head, arms down, a quarter of
// the triangles (the crowd holds still then, so raised arms would only look odd).
Mesh lowSpectator() {
  Mesh m;
  m.append(shapes::box({0.22f, 0.3f, 0.13f}), at({0, 0.45f, 0}));
  m.append(shapes::box({0.11f, 0.13f, 0.11f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)), at({0, 0.92f, 0}));
  return m;
}

// By side of the hall: each side's spectators draw apart, lit by the lights that reach them.
struct CrowdParts {
  std::vector<engine::InstancedRenderer::Instance> seated[4], cheering[4];
};

CrowdParts crowd(engine::Random& rng) {
  static constexpr glm::vec3 kShirts[] = {{0.75f, 0.08f, 0.06f}, {0.08f, 0.2f, 0.7f}, {0.85f, 0.85f, 0.82f},
                                          {0.1f, 0.1f, 0.1f},    {0.9f, 0.6f, 0.08f}, {0.1f, 0.45f, 0.15f},
                                          {0.45f, 0.1f, 0.5f},   {0.3f, 0.3f, 0.33f}, {0.1f, 0.5f, 0.6f}};
  static constexpr glm::vec3 kSkins[] = {{0.85f, 0.64f, 0.5f}, {0.7f, 0.48f, 0.33f}, {0.45f, 0.28f, 0.18f},
                                         {0.28f, 0.17f, 0.1f}, {0.92f, 0.74f, 0.6f}};
  CrowdParts parts;
  for (int s = 0; s < 4; ++s)
    for (int r = 0; r < kRows; ++r) {
      const float d = kStandsStart + kRowDepth * (float(r) + 0.5f);
      const int places = int((2.0f * d - 0.4f) / 0.62f);
      for (int p = 0; p < places; ++p) {
        if (rng.value01() < 0.1f) continue;  // an empty seat here and there
        float t = (float(p) + 0.5f) / float(places) * 2.0f - 1.0f + rng.rangeReal(-0.02f, 0.02f);
        float scale = rng.rangeReal(0.9f, 1.1f);
        engine::InstancedRenderer::Instance one;
        one.transform = seat(s, r, t) * glm::rotate(glm::mat4(1.0f), rng.rangeReal(-0.3f, 0.3f), glm::vec3(0, 1, 0)) *
                        glm::scale(glm::mat4(1.0f), glm::vec3(scale));
        // The shade is drawn before the shirt, the order gcc builds always took, so their crowd stays.
        const float shade = rng.rangeReal(0.8f, 1.1f);
        one.colour = glm::vec4(kShirts[rng.rangeInt(0, 9)] * shade, 1.0f);
        one.secondColour = glm::vec4(kSkins[rng.rangeInt(0, 5)], 1.0f);
        const bool excited = rng.value01() < 0.3f;
        one.speed = rng.rangeReal(3.0f, 7.0f) * (excited ? 1.5f : 1.0f);
        one.phase = rng.rangeReal(0.0f, 6.2832f);
        one.bounce = excited ? rng.rangeReal(0.05f, 0.12f) : rng.rangeReal(0.0f, 0.03f);
        one.sway = rng.rangeReal(0.02f, 0.08f);
        (excited ? parts.cheering : parts.seated)[s].push_back(one);
      }
    }
  return parts;
}

void addCrowd(engine::World& world, engine::GameObject& parent, const char* name, std::shared_ptr<const Mesh> mesh,
              std::shared_ptr<const Mesh> lowMesh, std::vector<engine::InstancedRenderer::Instance> instances) {
  engine::GameObject& o = world.create(name, parent);
  auto& r = o.addComponent<engine::InstancedRenderer>();
  r.mesh = std::move(mesh);
  r.lowMesh = std::move(lowMesh);
  r.material.roughness = 0.85f;
  r.material.vertexLit = true;
  r.drawOrder = 10;
  r.instances = std::move(instances);
}

// Light boards: a band of glowing panels along the top of each stand's back wall and low ones
// on the barrier, in the hall's colours, so the walls above the crowd are not a dead grey.
Mesh boards() {
  static constexpr glm::vec4 kBoardColours[] = {{0.8f, 0.1f, 0.08f, 1}, {0.1f, 0.25f, 0.85f, 1}, {0.9f, 0.7f, 0.15f, 1},
                                                {0.85f, 0.85f, 0.85f, 1}};
  Mesh m;
  const float back = kStandsStart + kRowDepth * float(kRows) + 0.2f;
  for (int s = 0; s < 4; ++s) {
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * float(s), glm::vec3(0, 1, 0));
    const int panels = 8;
    const float w = (2.0f * back) / float(panels);
    for (int p = 0; p < panels; ++p) {
      const float x = -back + w * (float(p) + 0.5f);
      const glm::vec4 c = kBoardColours[(p + s) % 4];
      m.append(shapes::box({w * 0.45f, 0.45f, 0.03f}, c), turn * at({x, kFloorY + 3.6f, back - 0.24f}));
      m.append(shapes::box({w * 0.45f * kBarrierHalf / back, 0.18f, 0.02f}, c * 0.8f),
               turn * at({x * kBarrierHalf / back, kFloorY + 0.32f, kBarrierHalf - 0.1f}));
    }
  }
  return m;
}

Mesh truss() {
  Mesh m;
  const float e = kHalfInside + 0.8f, y = kCanvasTop + kTrussHeight;
  for (int s = 0; s < 4; ++s) {
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * float(s), glm::vec3(0, 1, 0));
    m.append(shapes::box({e, 0.12f, 0.12f}, kTruss), turn * at({0, y, e}));
    // Lamp housings with their glowing faces, three a side.
    for (float x : {-e * 0.6f, 0.0f, e * 0.6f})
      m.append(shapes::box({0.18f, 0.12f, 0.18f}, kTruss), turn * at({x, y - 0.24f, e}));
  }
  // Hanging cables to the roof.
  for (float x : {-e, e})
    for (float z : {-e, e}) m.append(shapes::cylinderBetween({x, y, z}, {x, y + 8.0f, z}, 0.03f, 4, kTruss));
  return m;
}

Mesh lampFaces() {
  Mesh m;
  const float e = kHalfInside + 0.8f, y = kCanvasTop + kTrussHeight - 0.37f;
  for (int s = 0; s < 4; ++s) {
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * float(s), glm::vec3(0, 1, 0));
    for (float x : {-e * 0.6f, 0.0f, e * 0.6f}) {
      Mesh face = shapes::disc(0.15f, 12, kLamp);
      // Facing down.
      m.append(face, turn * at({x, y, e}) * glm::rotate(glm::mat4(1.0f), glm::pi<float>(), glm::vec3(1, 0, 0)));
    }
  }
  return m;
}

void addLights(engine::World& world, engine::GameObject& parent) {
  // Key light from straight above, a little toward the near side, casting the shadows that
  // put the fighters on the canvas.
  engine::GameObject& key = world.create("KeyLight", parent);
  key.transform().setPosition({0, kCanvasTop + kTrussHeight, 0});
  key.transform().setRotation(engine::lookRotation(glm::normalize(glm::vec3(0.15f, -1.0f, 0.25f)), {0, 0, 1}));
  auto& sun = key.addComponent<engine::Light>();
  sun.type = engine::Light::Type::Directional;
  sun.colour = {1.0f, 0.96f, 0.9f};
  sun.intensity = 1.05f;
  sun.shadowHalfExtent = kHalfPlatform + 0.6f;
  sun.shadowFocus = {0, kCanvasTop, 0};
  // Spots from the rig's corners onto the canvas.
  const float e = kHalfInside + 0.8f, y = kCanvasTop + kTrussHeight - 0.3f;
  const glm::vec2 corners[4] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& o = world.create("RingSpot", parent);
    glm::vec3 p{corners[i].x, y, corners[i].y};
    o.transform().setPosition(p);
    o.transform().setRotation(engine::lookRotation(glm::normalize(glm::vec3(0, kCanvasTop + 0.8f, 0) - p)));
    auto& l = o.addComponent<engine::Light>();
    l.type = engine::Light::Type::Spot;
    l.colour = {1.0f, 0.93f, 0.82f};
    l.intensity = 0.5f;
    l.range = 16.0f;
    l.spotAngle = 55.0f;
    l.spotSoftness = 0.5f;
  }
  // Warm, dim light over each stand so the crowd shows.
  for (int s = 0; s < 4; ++s) {
    engine::GameObject& o = world.create("StandLight", parent);
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * float(s), glm::vec3(0, 1, 0));
    o.transform().setPosition(glm::vec3(turn * glm::vec4(0, kCanvasTop + 4.0f, kStandsStart + 1.0f, 1)));
    auto& l = o.addComponent<engine::Light>();
    l.type = engine::Light::Type::Point;
    l.colour = {1.0f, 0.75f, 0.5f};
    l.intensity = 1.2f;
    l.range = 13.0f;
  }
}

// The hall's meshes never change and take longer to make than the rest of the scene: made once
// for the process and shared by every fight scene after.
struct HallMeshes {
  using Shared = std::shared_ptr<const Mesh>;
  Shared posts[4], ropes[4], canvasLogo, canvasEdge, platformBody, hallFloor, stands, boards, truss, lamps;
  std::vector<Shared> canvasTiles;
  Shared seated, cheering, lowSpectator;

  HallMeshes() {
    for (int i = 0; i < 4; ++i) {
      posts[i] = shapes::shared(post(i));
      ropes[i] = shapes::shared(game::ropes(i));
    }
    canvasLogo = shapes::shared(game::canvasLogo());
    for (int j = kTileCells; j < kCanvasCells - kTileCells; j += kTileCells)
      for (int i = kTileCells; i < kCanvasCells - kTileCells; i += kTileCells)
        canvasTiles.push_back(shapes::shared(canvasCells(kCanvasCells, i, i + kTileCells, j, j + kTileCells)));
    canvasEdge = shapes::shared(game::canvasEdge());
    platformBody = shapes::shared(game::platformBody());
    hallFloor = shapes::shared(game::hallFloor());
    stands = shapes::shared(game::stands());
    boards = shapes::shared(game::boards());
    truss = shapes::shared(game::truss());
    lamps = shapes::shared(lampFaces());
    seated = shapes::shared(spectator(false));
    cheering = shapes::shared(spectator(true));
    lowSpectator = shapes::shared(game::lowSpectator());
  }
};

const HallMeshes& hallMeshes() {
  static const HallMeshes meshes;
  return meshes;
}

}  // namespace


Arena buildArena(engine::World& world, uint64_t seed) {
  Arena arena;
  engine::GameObject& root = world.create("Arena");
  arena.root = &root;
  auto& env = root.addComponent<engine::RenderEnvironment>();
  env.background = {0.012f, 0.012f, 0.02f};
  env.skyAmbient = {0.12f, 0.12f, 0.16f};
  env.groundAmbient = {0.05f, 0.04f, 0.04f};
  env.fogColour = {0.015f, 0.015f, 0.025f};
  env.fogDensity = 0.02f;
  env.vignette = 0.45f;

  engine::GameObject& ringObj = world.create("Ring", root);
  arena.ring = &ringObj;
  // Draw order: what stands nearest the fight first, the big hall surfaces last.
  const HallMeshes& m = hallMeshes();
  for (int i = 0; i < 4; ++i) meshObject(world, ringObj, "Post", m.posts[i], 0.4f, true, 0);
  for (int i = 0; i < 4; ++i) meshObject(world, ringObj, "Ropes", m.ropes[i], 0.4f, true, 0);
  meshObject(world, ringObj, "CanvasLogo", m.canvasLogo, 0.8f, false, 1);
  for (const auto& tile : m.canvasTiles) meshObject(world, ringObj, "CanvasTile", tile, 0.8f, false, 1);
  meshObject(world, ringObj, "CanvasEdge", m.canvasEdge, 0.8f, false, 1);
  meshObject(world, ringObj, "PlatformBody", m.platformBody, 0.8f, false, 1);

  meshObject(world, root, "HallFloor", m.hallFloor, 0.9f, false, 30);
  meshObject(world, root, "Stands", m.stands, 0.9f, false, 20);
  meshObject(world, root, "Boards", m.boards, 0.5f, false, 15, 0.9f);

  engine::GameObject& crowdObj = world.create("Audience", root);
  arena.crowd = &crowdObj;
  engine::Random rng(seed);
  CrowdParts parts = crowd(rng);
  const auto& seated = m.seated;
  const auto& cheering = m.cheering;
  arena.spectators = 0;
  for (int s = 0; s < 4; ++s) {
    arena.spectators += int(parts.seated[s].size() + parts.cheering[s].size());
    addCrowd(world, crowdObj, "CrowdSeated", seated, m.lowSpectator, std::move(parts.seated[s]));
    addCrowd(world, crowdObj, "CrowdCheering", cheering, m.lowSpectator, std::move(parts.cheering[s]));
  }

  engine::GameObject& lightsObj = world.create("Lights", root);
  arena.lights = &lightsObj;
  meshObject(world, lightsObj, "Truss", m.truss, 0.6f, false, 5);
  meshObject(world, lightsObj, "Lamps", m.lamps, 0.3f, false, 5, 3.0f);
  addLights(world, lightsObj);
  return arena;
}

}  // namespace game
