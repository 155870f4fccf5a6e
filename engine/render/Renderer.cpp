#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/InstancedRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

constexpr uint64_t kStaleFrames = 600;  // GPU copies unused this long are released
constexpr int kFigureOrder = -100;      // figures stand in front of nearly everything
constexpr float kSmallPart = 0.04f;     // metres: figure parts below this radius use the coarse sphere
constexpr unsigned kNoLightsSet = 1u << 31;  // a program's lights before a batch sets them
static_assert(Light::kMaxLocalLights <= 8, "Renderer keeps eight local lights a frame");

RenderInstance instanceFor(const glm::mat4& model, const Material& m) {
  RenderInstance r;
  r.model = model;
  r.colour = m.colour;
  r.colour2 = m.colour;
  r.material = {m.roughness, m.emissive, m.rim, m.vertexLit ? 1.0f : 0.0f};
  return r;
}

}  // namespace

glm::mat4 Renderer::viewMatrix(const glm::mat4& cameraToWorld) {
  // The camera's own frame has +Z forward, +X right, +Y up; GL's eye space looks down -Z
  // with +X right. Negating Z maps one onto the other, and the mirror this implies is the
  // reason front faces are clockwise on screen (glFrontFace(GL_CW) below).
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return flipZ * glm::inverse(cameraToWorld);
}

Renderer::Renderer() {
  // The programs every frame of a lit scene uses, so a shader that does not compile stops the
  // start; the others follow when first needed.
  litProgram(int(shaders::LitMode::Full), false);
  depthProgram(false);
  capsule_ = shapes::shared(shapes::capsule(12, 3));
  coarseCapsule_ = shapes::shared(shapes::capsule(6, 2));
  ellipsoid_ = shapes::shared(shapes::sphere(14, 9));
  smallEllipsoid_ = shapes::shared(shapes::sphere(8, 5));
  box_ = shapes::shared(shapes::box(glm::vec3(1.0f)));
  glGenBuffers(2, instanceBuffers_);
}

Renderer::~Renderer() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  glDeleteBuffers(2, instanceBuffers_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

ShaderProgram& Renderer::litProgram(int lighting, bool moving) {
  static_assert(sizeof(lit_) / sizeof(lit_[0]) == shaders::kLitModes);
  auto& p = lit_[lighting][moving ? 1 : 0];
  if (!p) {
    static const char* const kNames[shaders::kLitModes] = {"lit", "lit per vertex", "lit matte"};
    p = std::make_unique<ShaderProgram>(std::string(kNames[lighting]) + (moving ? " moving" : ""),
                                        shaders::litVertex(shaders::LitMode(lighting), moving),
                                        shaders::litFragment(shaders::LitMode(lighting)));
  }
  return *p;
}

ShaderProgram& Renderer::depthProgram(bool moving) {
  auto& p = depth_[moving ? 1 : 0];
  if (!p)
    p = std::make_unique<ShaderProgram>(moving ? "shadow depth moving" : "shadow depth", shaders::depthVertex(moving),
                                        shaders::kDepthFragment);
  return *p;
}

void Renderer::setShadowMapSize(int texels) { shadowSize_ = std::clamp(texels, 128, 8192); }

Renderer::GpuMesh& Renderer::upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.id()];
  g.lastUsed = frame_;
  if (g.vao && g.version == mesh.version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, cap)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  for (GLuint a = 4; a <= 12; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  g.indexCount = int(mesh.indices.size());
  g.version = mesh.version();
  return g;
}

const Renderer::Bounds& Renderer::bounds(const Mesh& mesh) {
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

bool Renderer::visible(const Mesh& mesh, const glm::mat4& model, float slack) {
  if (!culling_) return true;
  const Bounds& b = bounds(mesh);
  const glm::vec3 c = glm::vec3(model * glm::vec4(b.centre, 1.0f));
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  const float r = b.radius * scale + slack;
  for (const glm::vec4& p : frustum_)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

Renderer::Box Renderer::worldBox(const Mesh& mesh, const RenderInstance& r, float slack) {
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

void Renderer::dropUnreachedShadows(const World& world) {
  const Light* sun = nullptr;
  for (Light* l : world.findObjectsOfType<Light>())
    if (l->enabled && l->type == Light::Type::Directional) {
      sun = l;
      break;
    }
  glm::vec3 d{0.0f, -1.0f, 0.0f};
  if (sun) {
    d = glm::normalize(sun->transform().forward());
    // Light along the ground would carry shadows anywhere: keep every lookup.
    if (d.y > -0.05f) return;
  }
  casters_.clear();
  if (sun)
    for (const Batch& b : batches_) {
      if (!b.castsShadow) continue;
      const Bounds& mb = bounds(*b.shadowMesh);
      for (const RenderInstance& r : b.instances) {
        const float size = std::max({glm::length(glm::vec3(r.model[0])), glm::length(glm::vec3(r.model[1])),
                                     glm::length(glm::vec3(r.model[2]))}) *
                           (mb.radius + glm::length(mb.centre)) * std::max({std::abs(r.shape.x), std::abs(r.shape.y), 1.0f});
        const float slack = std::abs(r.motion.x) + std::abs(r.motion.y) * (size + std::abs(r.shape.z));
        casters_.push_back(worldBox(*b.shadowMesh, r, slack));
      }
    }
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

void Renderer::gatherLights(const World& world, const glm::vec3& camPos) {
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

unsigned Renderer::lightsReaching(const Box& box) const {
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

void Renderer::useLights(const ShaderProgram& program, unsigned mask) {
  glm::vec4 pos[Light::kMaxLocalLights], col[Light::kMaxLocalLights], dir[Light::kMaxLocalLights];
  float inner[Light::kMaxLocalLights] = {};
  GLsizei n = 0;
  for (int i = 0; i < lightCount_; ++i) {
    if (!(mask & (1u << i))) continue;
    pos[n] = lightPos_[i];
    col[n] = lightCol_[i];
    dir[n] = lightDir_[i];
    inner[n] = lightInner_[i];
    ++n;
  }
  glUniform1i(program.uniform("uLightCount"), n);
  if (n > 0) {
    glUniform4fv(program.uniform("uLightPosition"), n, glm::value_ptr(pos[0]));
    glUniform4fv(program.uniform("uLightColour"), n, glm::value_ptr(col[0]));
    glUniform4fv(program.uniform("uLightDirection"), n, glm::value_ptr(dir[0]));
    glUniform1fv(program.uniform("uLightInner"), n, inner);
  }
}

void Renderer::addBatch(const Mesh& mesh, bool castsShadow, int order, std::vector<RenderInstance>&& instances,
                        const Mesh* shadowMesh, unsigned lights) {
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
  for (Batch& b : batches_)
    if (b.mesh == &mesh && b.castsShadow == castsShadow && b.lighting == lighting && b.lights == lights) {
      b.instances.insert(b.instances.end(), instances.begin(), instances.end());
      b.order = std::min(b.order, order);
      b.moving = b.moving || moving;
      return;
    }
  batches_.push_back(
      {&mesh, shadowMesh ? shadowMesh : &mesh, castsShadow, lighting, moving, order, std::move(instances), 0, lights});
}

void Renderer::collect(const World& world) {
  batches_.clear();
  // What casts a shadow is kept even out of view: its shadow may fall in view.
  for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
    if (!r->enabled || !r->mesh) continue;
    const glm::mat4 model = r->transform().localToWorld();
    if (!r->castsShadow && !visible(*r->mesh, model, 0.0f)) continue;
    const RenderInstance one = instanceFor(model, r->material);
    addBatch(*r->mesh, r->castsShadow, r->drawOrder, {one}, nullptr, lightsReaching(worldBox(*r->mesh, one, 0.0f)));
  }
  for (InstancedRenderer* r : world.findObjectsOfType<InstancedRenderer>()) {
    if (!r->enabled || !r->mesh || r->instances.empty()) continue;
    const glm::mat4 toWorld = r->transform().localToWorld();
    std::vector<RenderInstance> list;
    list.reserve(r->instances.size());
    Box all{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    const float size = bounds(*r->mesh).radius + glm::length(bounds(*r->mesh).centre);
    for (const auto& i : r->instances) {
      const glm::mat4 model = toWorld * i.transform;
      if (!r->castsShadow && !visible(*r->mesh, model, std::abs(i.bounce) + std::abs(i.sway))) continue;
      RenderInstance ri = instanceFor(model, r->material);
      ri.colour *= i.colour;
      ri.colour2 *= i.secondColour;
      ri.motion = {i.bounce, i.sway, i.speed, i.phase};
      // The copy sways about its origin and bounces up.
      const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
      const Box box = worldBox(*r->mesh, ri, std::abs(i.bounce) + std::abs(i.sway) * size * scale);
      all.lo = glm::min(all.lo, box.lo);
      all.hi = glm::max(all.hi, box.hi);
      list.push_back(ri);
    }
    if (list.empty()) continue;
    addBatch(*r->mesh, r->castsShadow, r->drawOrder, std::move(list), nullptr, lightsReaching(all));
  }
  for (FigureRenderer* f : world.findObjectsOfType<FigureRenderer>()) {
    if (!f->enabled) continue;
    scratchCapsules_.clear();
    scratchEllipsoids_.clear();
    scratchBoxes_.clear();
    f->appendInstances(scratchCapsules_, scratchEllipsoids_, scratchBoxes_);
    // Eyes, ears and thumbs cover a few pixels: a coarse sphere draws them as well.
    scratchSmall_.clear();
    std::erase_if(scratchEllipsoids_, [&](const RenderInstance& r) {
      const float size = std::max({glm::length(glm::vec3(r.model[0])), glm::length(glm::vec3(r.model[1])),
                                   glm::length(glm::vec3(r.model[2]))});
      if (size >= kSmallPart) return false;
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
    const unsigned lights = lightsReaching(all);
    addBatch(*smallEllipsoid_, f->castsShadow, kFigureOrder, std::vector<RenderInstance>(scratchSmall_), nullptr, lights);
    // The shadow map needs only the silhouette: coarse meshes cast it.
    addBatch(*capsule_, f->castsShadow, kFigureOrder, std::vector<RenderInstance>(scratchCapsules_), coarseCapsule_.get(),
             lights);
    addBatch(*ellipsoid_, f->castsShadow, kFigureOrder, std::vector<RenderInstance>(scratchEllipsoids_),
             smallEllipsoid_.get(), lights);
    addBatch(*box_, f->castsShadow, kFigureOrder, std::vector<RenderInstance>(scratchBoxes_), nullptr, lights);
  }
  dropUnreachedShadows(world);
  // Nearer things first, as the scene orders them, so the depth test skips hidden pixels.
  std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) { return a.order < b.order; });
}

void Renderer::setFrustum(const glm::mat4& viewProj) {
  // Planes of the clip volume, each pointing inward (Gribb and Hartmann's extraction).
  const glm::mat4 m = glm::transpose(viewProj);
  frustum_[0] = m[3] + m[0];
  frustum_[1] = m[3] - m[0];
  frustum_[2] = m[3] + m[1];
  frustum_[3] = m[3] - m[1];
  frustum_[4] = m[3] + m[2];
  frustum_[5] = m[3] - m[2];
  for (glm::vec4& p : frustum_) p /= glm::length(glm::vec3(p));
  culling_ = true;
}

int Renderer::prepare(const World& world) {
  culling_ = false;
  lightCount_ = 0;
  if (Camera* camera = world.mainCamera()) {
    const glm::mat4 proj = glm::perspective(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)), 16.0f / 9.0f,
                                            std::max(camera->nearClip, 1e-3f), std::max(camera->farClip, 1.0f));
    setFrustum(proj * viewMatrix(camera->transform().localToWorld()));
    gatherLights(world, camera->transform().position());
  }
  collect(world);
  int n = 0;
  for (const Batch& b : batches_) n += int(b.instances.size());
  return n;
}

void Renderer::uploadInstances() {
  // Every batch's instances go into one buffer once a frame, both passes reading their
  // slices (GL 3.3 has no base instance). Buffers alternate between frames, and nothing is
  // rewritten between the passes: the software rasteriser would otherwise stop to finish the
  // shadow pass before taking the new data.
  std::size_t total = 0;
  for (Batch& b : batches_) {
    b.offset = total * sizeof(RenderInstance);
    total += b.instances.size();
  }
  activeBuffer_ = instanceBuffers_[frame_ % 2];
  if (total == 0) return;
  scratchUpload_.clear();
  scratchUpload_.reserve(total);
  for (const Batch& b : batches_) scratchUpload_.insert(scratchUpload_.end(), b.instances.begin(), b.instances.end());
  glBindBuffer(GL_ARRAY_BUFFER, activeBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total * sizeof(RenderInstance)), scratchUpload_.data(), GL_STREAM_DRAW);
}

void Renderer::drawBatches(bool shadowPass) {
  const ShaderProgram* program = nullptr;
  for (const Batch& b : batches_) {
    if (shadowPass && !b.castsShadow) continue;
    const ShaderProgram& wanted = shadowPass ? depthProgram(b.moving) : litProgram(b.lighting, b.moving);
    if (&wanted != program) {
      program = &wanted;
      program->use();
    }
    if (!shadowPass) {
      unsigned& held = programLights_[b.lighting][b.moving ? 1 : 0];
      if (held != b.lights) {
        useLights(wanted, b.lights);
        held = b.lights;
      }
    }
    const std::size_t offset = b.offset;
    GpuMesh& g = upload(shadowPass ? *b.shadowMesh : *b.mesh);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, activeBuffer_);
    const GLsizei stride = sizeof(RenderInstance);
    for (int c = 0; c < 4; ++c)
      glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offset + offsetof(RenderInstance, model) + sizeof(glm::vec4) * c));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(RenderInstance, colour)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(RenderInstance, shape)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(RenderInstance, material)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(RenderInstance, motion)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(RenderInstance, colour2)));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instances.size()));
    ++stats_.drawCalls;
    if (!shadowPass) {
      stats_.instances += int(b.instances.size());
      stats_.triangles += std::size_t(g.indexCount / 3) * b.instances.size();
    }
  }
  glBindVertexArray(0);
}

void Renderer::ensureShadowMap() {
  if (shadowTex_ && shadowBuilt_ == shadowSize_) return;
  if (!shadowTex_) {
    glGenTextures(1, &shadowTex_);
    glGenFramebuffers(1, &shadowFbo_);
  }
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowBuilt_ = shadowSize_;
}

void Renderer::releaseStale() {
  std::erase_if(bounds_, [&](const auto& e) { return !meshes_.count(e.first); });
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > kStaleFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::render(const World& world, glm::ivec2 pixels, double seconds) {
  ++frame_;
  stats_ = {};
  pixels = glm::max(pixels, glm::ivec2(1));
  GLint screenFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screenFbo);

  RenderEnvironment defaults;
  const RenderEnvironment* env = world.findObjectOfType<RenderEnvironment>();
  if (!env) env = &defaults;

  Camera* camera = world.mainCamera();
  glViewport(0, 0, pixels.x, pixels.y);
  glClearColor(std::sqrt(env->background.x), std::sqrt(env->background.y), std::sqrt(env->background.z), 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera) {
    stats_.hadCamera = true;
    const float aspect = float(pixels.x) / float(pixels.y);
    const float fov = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f));
    const float nearClip = std::max(camera->nearClip, 1e-3f);
    const float farClip = std::max(camera->farClip, nearClip * 2.0f);
    const glm::mat4 proj = glm::perspective(fov, aspect, nearClip, farClip);
    const glm::mat4 viewProj = proj * viewMatrix(camera->transform().localToWorld());
    setFrustum(viewProj);
    // Lights: the first directional one (with shadows), then local lights nearest first.
    const glm::vec3 camPos = camera->transform().position();
    gatherLights(world, camPos);
    collect(world);
    uploadInstances();
    Light* sun = nullptr;
    for (Light* l : world.findObjectsOfType<Light>())
      if (l->enabled && l->type == Light::Type::Directional) {
        sun = l;
        break;
      }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    glm::mat4 shadowViewProj(1.0f);
    glm::vec3 sunDir{0.0f, -1.0f, 0.0f};
    if (sun) {
      sunDir = glm::normalize(sun->transform().forward());
      ensureShadowMap();
      const float e = std::max(sun->shadowHalfExtent, 0.5f);
      const glm::vec3 focus = sun->shadowFocus;
      glm::vec3 up = std::abs(sunDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      glm::mat4 lightView = glm::lookAt(focus - sunDir * (e * 3.0f), focus, up);
      glm::mat4 lightProj = glm::ortho(-e, e, -e, e, 0.1f, e * 6.0f);
      shadowViewProj = lightProj * lightView;
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
      glViewport(0, 0, shadowSize_, shadowSize_);
      glClear(GL_DEPTH_BUFFER_BIT);
      // Shadow casters are closed solids; drawing their back faces keeps acne off lit faces.
      // The light's eye space is not mirrored, so its front faces are counter-clockwise.
      glFrontFace(GL_CCW);
      glCullFace(GL_FRONT);
      for (bool moving : {false, true}) {
        if (std::none_of(batches_.begin(), batches_.end(),
                         [&](const Batch& b) { return b.castsShadow && b.moving == moving; }))
          continue;
        ShaderProgram& depth = depthProgram(moving);
        depth.use();
        glUniformMatrix4fv(depth.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(shadowViewProj));
        glUniform1f(depth.uniform("uTime"), float(seconds));
      }
      drawBatches(true);
      glCullFace(GL_BACK);
      glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFbo));
      glViewport(0, 0, pixels.x, pixels.y);
      stats_.shadows = true;
    }

    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    const glm::mat4 shadowMatrix = bias * shadowViewProj;

    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    const glm::vec3 sunColour = sun ? sun->colour * sun->intensity : glm::vec3(0.0f);
    const glm::vec3 fogShown = glm::sqrt(glm::max(env->fogColour, glm::vec3(0.0f)));
    const glm::vec3 rim = env->skyAmbient * 2.0f + sunColour * 0.25f;
    stats_.lights = lightCount_;
    // Each program this frame's batches use takes the frame's uniforms.
    bool used[shaders::kLitModes][2] = {};
    for (const Batch& b : batches_) used[b.lighting][b.moving ? 1 : 0] = true;
    for (int program = 0; program < shaders::kLitModes * 2; ++program) {
      if (!used[program / 2][program % 2]) continue;
      ShaderProgram* lit = &litProgram(program / 2, program % 2 == 1);
      lit->use();
      glUniformMatrix4fv(lit->uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniformMatrix4fv(lit->uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
      glUniform1f(lit->uniform("uTime"), float(seconds));
      glUniform3fv(lit->uniform("uCameraPosition"), 1, glm::value_ptr(camPos));
      glUniform3fv(lit->uniform("uSunDirection"), 1, glm::value_ptr(sunDir));
      glUniform3fv(lit->uniform("uSunColour"), 1, glm::value_ptr(sunColour));
      glUniform3fv(lit->uniform("uSunColourV"), 1, glm::value_ptr(sunColour));
      glUniform3fv(lit->uniform("uSunDirectionV"), 1, glm::value_ptr(sunDir));
      glUniform1i(lit->uniform("uShadowMap"), 0);
      glUniform3fv(lit->uniform("uSkyAmbient"), 1, glm::value_ptr(env->skyAmbient));
      glUniform3fv(lit->uniform("uGroundAmbient"), 1, glm::value_ptr(env->groundAmbient));
      glUniform3fv(lit->uniform("uFogColour"), 1, glm::value_ptr(fogShown));
      glUniform3fv(lit->uniform("uRimColour"), 1, glm::value_ptr(rim));
      glUniform1f(lit->uniform("uFogDensity"), std::max(env->fogDensity, 0.0f));
      glUniform2f(lit->uniform("uInverseViewport"), 1.0f / float(pixels.x), 1.0f / float(pixels.y));
      glUniform1f(lit->uniform("uVignette"), std::clamp(env->vignette, 0.0f, 1.0f));
      glUniform1f(lit->uniform("uExposure"), std::max(env->exposure, 0.0f));
      // The lights follow per batch (drawBatches), only those that reach it.
      programLights_[program / 2][program % 2] = kNoLightsSet;
    }
    drawBatches(false);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }
  if (frame_ % 120 == 0) releaseStale();
}

std::vector<uint8_t> Renderer::readPixels(glm::ivec2 pixels) const {
  pixels = glm::max(pixels, glm::ivec2(1));
  std::vector<uint8_t> out(std::size_t(pixels.x) * std::size_t(pixels.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixels.x, pixels.y, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // GL's rows start at the bottom.
  const std::size_t row = std::size_t(pixels.x) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < pixels.y / 2; ++y) {
    uint8_t* a = out.data() + std::size_t(y) * row;
    uint8_t* b = out.data() + std::size_t(pixels.y - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return out;
}

}  // namespace engine
