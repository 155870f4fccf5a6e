#include "engine/render/BatchCollector.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/InstancedRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

constexpr int kFigureOrder = -100;   // figures stand in front of nearly everything
constexpr float kSmallPart = 0.04f;  // metres: figure parts below this radius use the coarse sphere
static_assert(Light::kMaxLocalLights <= 8, "BatchCollector keeps eight local lights a frame");

RenderInstance instanceFor(const glm::mat4& model, const Material& m) {
  RenderInstance r;
  r.model = model;
  r.colour = m.colour;
  r.colour2 = m.colour;
  r.material = {m.roughness, m.emissive, m.rim, m.vertexLit ? 1.0f : 0.0f};
  return r;
}

// Inlined: the culling and box loops call it for every copy.
[[gnu::always_inline]] inline float largestScale(const glm::mat4& model) {
  return std::max(
      {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
}

const Light* firstSun(const World& world) {
  for (Light* l : world.findObjectsOfType<Light>())
    if (l->enabled && l->type == Light::Type::Directional) return l;
  return nullptr;
}

}  // namespace

BatchCollector::BatchCollector() {
  capsule_ = shapes::shared(shapes::capsule(12, 3));
  coarseCapsule_ = shapes::shared(shapes::capsule(6, 2));
  ellipsoid_ = shapes::shared(shapes::sphere(14, 9));
  smallEllipsoid_ = shapes::shared(shapes::sphere(8, 5));
  // Low detail's figures: the software rasteriser's own thread spends about a tenth of a
  // microsecond on every triangle it sets up, and at half size a limb is a few pixels wide.
  lowCapsule_ = shapes::shared(shapes::capsule(6, 1));
  lowEllipsoid_ = shapes::shared(shapes::sphere(8, 4));
  lowSmall_ = shapes::shared(shapes::sphere(6, 2));
  box_ = shapes::shared(shapes::box(glm::vec3(1.0f)));
}

void BatchCollector::reset() {
  culling_ = false;
  lightCount_ = 0;
}

namespace {

// Planes of the clip volume, each pointing inward (Gribb and Hartmann's extraction).
void clipPlanes(const glm::mat4& viewProj, glm::vec4 (&planes)[6]) {
  const glm::mat4 m = glm::transpose(viewProj);
  planes[0] = m[3] + m[0];
  planes[1] = m[3] - m[0];
  planes[2] = m[3] + m[1];
  planes[3] = m[3] - m[1];
  planes[4] = m[3] + m[2];
  planes[5] = m[3] - m[2];
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
}

// Whether any of the box may lie inside the planes: its corner farthest along each plane's
// normal is not behind it.
bool boxInside(const BatchCollector::Box& box, const glm::vec4 (&planes)[6]) {
  for (const glm::vec4& p : planes) {
    const glm::vec3 far(p.x >= 0.0f ? box.hi.x : box.lo.x, p.y >= 0.0f ? box.hi.y : box.lo.y,
                        p.z >= 0.0f ? box.hi.z : box.lo.z);
    if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace

void BatchCollector::setFrustum(const glm::mat4& viewProj) {
  clipPlanes(viewProj, frustum_);
  culling_ = true;
}

glm::mat4 BatchCollector::shadowViewProj(const Light& sun) {
  const glm::vec3 sunDirection = glm::normalize(sun.transform().forward());
  const float e = std::max(sun.shadowHalfExtent, 0.5f);
  const glm::vec3 focus = sun.shadowFocus;
  const glm::vec3 up = std::abs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 lightView = glm::lookAt(focus - sunDirection * (e * 3.0f), focus, up);
  const glm::mat4 lightProj = glm::ortho(-e, e, -e, e, 0.1f, e * 6.0f);
  return lightProj * lightView;
}

const BatchCollector::Bounds& BatchCollector::bounds(const Mesh& mesh) {
  Bounds& b = bounds_[mesh.id()];
  if (b.version == mesh.version()) return b;
  glm::vec3 lo(0.0f), hi(0.0f);
  if (!mesh.vertices.empty()) lo = hi = mesh.vertices[0].position;
  for (const Vertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  b.centre = (lo + hi) * 0.5f;
  b.lo = lo;
  b.hi = hi;
  b.radius = 0.0f;
  for (const Vertex& v : mesh.vertices) b.radius = std::max(b.radius, glm::length(v.position - b.centre));
  b.version = mesh.version();
  return b;
}

bool BatchCollector::visible(const Mesh& mesh, const glm::mat4& model, float slack) {
  if (!culling_) return true;
  const Bounds& b = bounds(mesh);
  const glm::vec3 c = glm::vec3(model * glm::vec4(b.centre, 1.0f));
  const float r = b.radius * largestScale(model) + slack;
  for (const glm::vec4& p : frustum_)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

BatchCollector::Box BatchCollector::worldBox(const Mesh& mesh, const RenderInstance& r, float slack) {
  const Bounds& b = bounds(mesh);
  // Capsule halves scale by up to the larger radius and the upper one moves up by the length.
  const float scale = std::max(std::abs(r.shape.x), std::abs(r.shape.y));
  glm::vec3 lo = b.lo * scale, hi = b.hi * scale;
  lo.y += std::min(r.shape.z, 0.0f);
  hi.y += std::max(r.shape.z, 0.0f);
  const glm::vec3 centre = glm::vec3(r.model * glm::vec4((lo + hi) * 0.5f, 1.0f));
  const glm::vec3 half = (hi - lo) * 0.5f;
  glm::vec3 extent(slack);
  for (int c = 0; c < 3; ++c) extent += glm::abs(glm::vec3(r.model[c])) * half[c];
  return {centre - extent, centre + extent};
}

void BatchCollector::gatherCasters() {
  casters_.clear();
  if (!sun_) return;
  for (const Batch& b : batches_) {
    if (!b.castsShadow) continue;
    const Bounds& mb = bounds(*b.shadowMesh);
    for (const RenderInstance& r : b.instances) {
      const float size = largestScale(r.model) * (mb.radius + glm::length(mb.centre)) *
                         std::max({std::abs(r.shape.x), std::abs(r.shape.y), 1.0f});
      const float slack = std::abs(r.motion.x) + std::abs(r.motion.y) * (size + std::abs(r.shape.z));
      casters_.push_back(worldBox(*b.shadowMesh, r, slack));
    }
  }
}

void BatchCollector::dropUnreachedShadows() {
  if (lowDetail_) return;  // addBatch left no shadow lookups
  glm::vec3 d{0.0f, -1.0f, 0.0f};
  if (sun_) {
    d = glm::normalize(sun_->transform().forward());
    // Light along the ground would carry shadows anywhere: keep every lookup.
    if (d.y > -0.05f) return;
  }
  gatherCasters();
  // A caster's shadow is its box swept along the light down to the receiver's lowest point;
  // the hull of the box and its copy at that depth holds the sweep.
  const glm::vec2 step = glm::vec2(d.x, d.z) / -d.y;
  for (Batch& b : batches_) {
    if (b.lighting != int(shaders::LitMode::Matte) || b.castsShadow) continue;
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const RenderInstance& r : b.instances) {
      const float slack = std::abs(r.motion.x) + std::abs(r.motion.y) * 2.0f * bounds(*b.mesh).radius;
      const Box box = worldBox(*b.mesh, r, slack);
      lo = glm::min(lo, box.lo);
      hi = glm::max(hi, box.hi);
    }
    const bool reached = std::any_of(casters_.begin(), casters_.end(), [&](const Box& c) {
      if (c.hi.y < lo.y) return false;
      const glm::vec2 shift = step * (c.hi.y - lo.y);
      const glm::vec2 clo = glm::vec2(c.lo.x, c.lo.z) + glm::min(shift, glm::vec2(0.0f));
      const glm::vec2 chi = glm::vec2(c.hi.x, c.hi.z) + glm::max(shift, glm::vec2(0.0f));
      return clo.x <= hi.x && chi.x >= lo.x && clo.y <= hi.z && chi.y >= lo.z;
    });
    if (!reached) b.lighting = int(shaders::LitMode::VertexLit);
  }
}

void BatchCollector::gatherLights(const World& world, const glm::vec3& camPos) {
  std::vector<Light*> locals;
  for (Light* l : world.findObjectsOfType<Light>())
    if (l->enabled && l->type != Light::Type::Directional) locals.push_back(l);
  std::sort(locals.begin(), locals.end(), [&](Light* a, Light* b) {
    return glm::length(a->transform().position() - camPos) < glm::length(b->transform().position() - camPos);
  });
  if (locals.size() > std::size_t(Light::kMaxLocalLights)) locals.resize(Light::kMaxLocalLights);
  lightCount_ = int(locals.size());
  for (std::size_t i = 0; i < locals.size(); ++i) {
    const Light& l = *locals[i];
    lightPos_[i] = glm::vec4(l.transform().position(), std::max(l.range, 0.01f));
    const bool spot = l.type == Light::Type::Spot;
    lightCol_[i] = glm::vec4(l.colour * std::max(l.intensity, 0.0f), spot ? 1.0f : 0.0f);
    const float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
    const float soft = std::clamp(l.spotSoftness, 0.0f, 1.0f);
    lightDir_[i] = glm::vec4(glm::normalize(l.transform().forward()), std::cos(half));
    lightInner_[i] = std::cos(half * (1.0f - soft)) + 1e-4f;
  }
}

unsigned BatchCollector::lightsReaching(const Box& box) const {
  // A little slack for rounding: a light left out must give exactly nothing there.
  constexpr float kSlack = 0.01f;
  const glm::vec3 centre = (box.lo + box.hi) * 0.5f;
  const float radius = glm::length(box.hi - box.lo) * 0.5f + kSlack;
  unsigned mask = 0;
  for (int i = 0; i < lightCount_; ++i) {
    const glm::vec3 p(lightPos_[i]);
    // Out of range: the light fades to nothing at its range.
    const glm::vec3 nearest = glm::clamp(p, box.lo, box.hi);
    if (glm::length(nearest - p) >= lightPos_[i].w + kSlack) continue;
    if (lightCol_[i].w > 0.5f) {
      // Outside the outer cone: the distance from the sphere's centre to the cone's side, in
      // the plane of the axis, exceeds the radius (behind the apex the cone is farther still).
      const glm::vec3 axis(lightDir_[i]);
      const glm::vec3 v = centre - p;
      const float along = glm::dot(v, axis);
      const float across = glm::length(v - axis * along);
      const float cosHalf = lightDir_[i].w;
      const float sinHalf = std::sqrt(std::max(0.0f, 1.0f - cosHalf * cosHalf));
      if (across * cosHalf - along * sinHalf > radius) continue;
    }
    mask |= 1u << i;
  }
  return mask;
}

int BatchCollector::selectLights(unsigned mask, glm::vec4* position, glm::vec4* colour, glm::vec4* direction,
                                 float* inner) const {
  int n = 0;
  for (int i = 0; i < lightCount_; ++i) {
    if (!(mask & (1u << i))) continue;
    position[n] = lightPos_[i];
    colour[n] = lightCol_[i];
    direction[n] = lightDir_[i];
    inner[n] = lightInner_[i];
    ++n;
  }
  return n;
}

void BatchCollector::addBatch(const Mesh& mesh, bool castsShadow, int order, std::vector<RenderInstance>&& instances,
                              const Mesh* shadowMesh, unsigned lights, bool lit) {
  if (instances.empty() || mesh.indices.empty()) return;
  // Copies in one batch share a program: the first one's way of lighting stands for all, and
  // fully lit copies that take shadows are matte when none of them has a highlight or a rim.
  int lighting = std::lround(instances.front().material.w) == 1 ? int(shaders::LitMode::VertexLit)
                                                                 : int(shaders::LitMode::Full);
  bool moving = false;
  bool matte = lighting == int(shaders::LitMode::Full);
  for (const RenderInstance& r : instances) {
    moving = moving || r.motion.x != 0.0f || r.motion.y != 0.0f;
    matte = matte && r.material.x >= 0.8f && r.material.z <= 0.0f && r.material.w < 0.5f;
  }
  if (matte) lighting = int(shaders::LitMode::Matte);
  if (lowDetail_) {
    // No shadow map is drawn, and everything is lit per vertex: figures are mostly triangles of
    // a pixel or two, each of which the software rasteriser shades as a block of 16 pixels, so
    // per-pixel highlights and rims cost far more than they show at this size.
    lighting = int(shaders::LitMode::VertexLit);
    castsShadow = false;
  }
  for (Batch& b : batches_)
    if (b.mesh == &mesh && b.castsShadow == castsShadow && b.lighting == lighting && b.lights == lights &&
        b.lit == lit) {
      b.instances.insert(b.instances.end(), instances.begin(), instances.end());
      b.order = std::min(b.order, order);
      b.moving = b.moving || moving;
      return;
    }
  batches_.push_back(
      {&mesh, shadowMesh ? shadowMesh : &mesh, castsShadow, lighting, moving, order, std::move(instances), 0, lights, lit});
}

void BatchCollector::collect(const World& world) {
  batches_.clear();
  sun_ = firstSun(world);
  // Nothing outside the shadow map's box can write to it.
  shadowCulling_ = sun_ && !lowDetail_;
  if (shadowCulling_) clipPlanes(shadowViewProj(*sun_), shadowVolume_);
  collectMeshes(world);
  collectInstanced(world);
  collectFigures(world);
  collectParticles(world);
  dropUnreachedShadows();
  // Nearer things first, as the scene orders them, so the depth test skips hidden pixels.
  std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) { return a.order < b.order; });
}

void BatchCollector::collectMeshes(const World& world) {
  // What casts a shadow is kept even out of view: its shadow may fall in view.
  for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
    if (!r->enabled || !r->mesh) continue;
    const glm::mat4 model = r->transform().localToWorld();
    if ((!r->castsShadow || lowDetail_) && !visible(*r->mesh, model, 0.0f)) continue;
    const RenderInstance one = instanceFor(model, r->material);
    addBatch(*r->mesh, r->castsShadow, r->drawOrder, {one}, nullptr, lightsReaching(worldBox(*r->mesh, one, 0.0f)));
  }
}

void BatchCollector::collectInstanced(const World& world) {
  for (InstancedRenderer* r : world.findObjectsOfType<InstancedRenderer>()) {
    if (!r->enabled || !r->mesh || r->instances.empty()) continue;
    const Mesh& mesh = lowDetail_ && r->lowMesh ? *r->lowMesh : *r->mesh;
    const bool culled = !r->castsShadow || lowDetail_;
    const glm::mat4 toWorld = r->transform().localToWorld();
    std::vector<RenderInstance> list;
    list.reserve(r->instances.size());
    Box all{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    const float size = bounds(mesh).radius + glm::length(bounds(mesh).centre);
    for (const auto& i : r->instances) {
      const glm::mat4 model = toWorld * i.transform;
      // Low detail holds every copy still.
      const float bounce = lowDetail_ ? 0.0f : i.bounce, sway = lowDetail_ ? 0.0f : i.sway;
      if (culled && !visible(mesh, model, std::abs(bounce) + std::abs(sway))) continue;
      RenderInstance ri = instanceFor(model, r->material);
      ri.colour *= i.colour;
      ri.colour2 *= i.secondColour;
      ri.motion = {bounce, sway, i.speed, i.phase};
      // The copy sways about its origin and bounces up.
      const Box box = worldBox(mesh, ri, std::abs(bounce) + std::abs(sway) * size * largestScale(model));
      all.lo = glm::min(all.lo, box.lo);
      all.hi = glm::max(all.hi, box.hi);
      list.push_back(ri);
    }
    if (list.empty()) continue;
    addBatch(mesh, r->castsShadow, r->drawOrder, std::move(list), nullptr, lightsReaching(all));
  }
}

void BatchCollector::collectFigures(const World& world) {
  for (FigureRenderer* f : world.findObjectsOfType<FigureRenderer>()) {
    if (!f->enabled) continue;
    scratchCapsules_.clear();
    scratchEllipsoids_.clear();
    scratchBoxes_.clear();
    f->appendInstances(scratchCapsules_, scratchEllipsoids_, scratchBoxes_);
    // Eyes, ears and thumbs cover a few pixels: a coarse sphere draws them as well.
    scratchSmall_.clear();
    std::erase_if(scratchEllipsoids_, [&](const RenderInstance& r) {
      if (largestScale(r.model) >= kSmallPart) return false;
      scratchSmall_.push_back(r);
      return true;
    });
    Box all{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    const auto grow = [&](const Mesh& mesh, const std::vector<RenderInstance>& list) {
      for (const RenderInstance& r : list) {
        const Box box = worldBox(mesh, r, 0.0f);
        all.lo = glm::min(all.lo, box.lo);
        all.hi = glm::max(all.hi, box.hi);
      }
    };
    grow(*smallEllipsoid_, scratchSmall_);
    grow(*capsule_, scratchCapsules_);
    grow(*ellipsoid_, scratchEllipsoids_);
    grow(*box_, scratchBoxes_);
    // A figure out of the camera's view is drawn only into the shadow map, and not at all
    // when it is outside the map's box too (a spectator behind the camera).
    const bool inView = !culling_ || boxInside(all, frustum_);
    const bool casts = f->castsShadow && !lowDetail_ && (!shadowCulling_ || boxInside(all, shadowVolume_));
    if (!inView && !casts) continue;
    const unsigned lights = lightsReaching(all);
    addBatch(lowDetail_ ? *lowSmall_ : *smallEllipsoid_, casts, kFigureOrder, std::vector<RenderInstance>(scratchSmall_),
             nullptr, lights, inView);
    // The shadow map needs only the silhouette: coarse meshes cast it.
    addBatch(lowDetail_ ? *lowCapsule_ : *capsule_, casts, kFigureOrder,
             std::vector<RenderInstance>(scratchCapsules_), coarseCapsule_.get(), lights, inView);
    addBatch(lowDetail_ ? *lowEllipsoid_ : *ellipsoid_, casts, kFigureOrder,
             std::vector<RenderInstance>(scratchEllipsoids_), smallEllipsoid_.get(), lights, inView);
    addBatch(*box_, casts, kFigureOrder, std::vector<RenderInstance>(scratchBoxes_), nullptr, lights, inView);
  }
}

}  // namespace engine

namespace engine {

void BatchCollector::collectParticles(const World& world) {
  for (ParticleRenderer* r : world.findObjectsOfType<ParticleRenderer>()) {
    if (!r->enabled || r->particles.empty()) continue;
    std::vector<RenderInstance> list;
    list.reserve(r->particles.size());
    for (const ParticleRenderer::Particle& p : r->particles) {
      const float left = 1.0f - ParticleRenderer::spent(p);
      const float radius = std::max(p.size, 1e-4f) * (0.35f + 0.65f * left);
      const float speed = glm::length(p.velocity);
      // A streak trails behind the particle along its motion, a dot when it is at rest.
      const glm::vec3 along = speed > 1e-4f ? p.velocity / speed : glm::vec3(0.0f, 1.0f, 0.0f);
      const float length = speed * std::max(r->streak, 0.0f);
      RenderInstance ri;
      const glm::quat q = glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), along);
      ri.model = glm::translate(glm::mat4(1.0f), p.position - along * length) * glm::mat4_cast(q);
      if (!visible(*coarseCapsule_, ri.model, length + radius)) continue;
      ri.shape = {radius * 0.5f, radius, length, 0.0f};  // thin tail, full head
      ri.colour = ri.colour2 = glm::vec4(p.colour, 1.0f);
      // Lit per vertex: its own light outshines the hall's, so nothing finer is worth a pixel.
      ri.material = {1.0f, std::max(r->glow, 0.0f) * left, 0.0f, 1.0f};
      list.push_back(ri);
    }
    addBatch(*coarseCapsule_, false, kFigureOrder, std::move(list));
  }
}

}  // namespace engine
