#include "engine/render/Renderer.h"

#include "engine/render/Gl.h"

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
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

constexpr uint64_t kStaleFrames = 600;  // GPU copies unused this long are released
constexpr unsigned kNoLightsSet = 1u << 31;  // a program's lights before a batch sets them
// Triangles sent to the lit pass after which the software rasteriser's workers get them at a
// flush, even inside a draw-order group: binning the figures alone keeps them waiting for
// milliseconds otherwise.
constexpr std::size_t kFlushTriangles = 4000;

bool hasDrawables(const World& world) {
  return world.findObjectOfType<MeshRenderer>() || world.findObjectOfType<InstancedRenderer>() ||
         world.findObjectOfType<FigureRenderer>() || world.findObjectOfType<ParticleRenderer>();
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
  // No program is made here: a screen of UI alone (the first one a player sees) needs none,
  // and each costs the driver milliseconds and megabytes. They come with the first batch that
  // draws with them; the shader tests compile every one.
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
  releaseLowTarget();
  if (upscaleVao_) glDeleteVertexArrays(1, &upscaleVao_);
}

bool Renderer::movingVariant(int lighting, bool moving) {
  // Vertex-lit surfaces (a hall, its crowd) share one program: without motion its sines give
  // exactly the still placement, and the driver has one program fewer to compile and hold.
  return moving || lighting == int(shaders::LitMode::VertexLit);
}

ShaderProgram& Renderer::litProgram(int lighting, bool moving) {
  static_assert(sizeof(lit_) / sizeof(lit_[0]) == shaders::kLitModes);
  moving = movingVariant(lighting, moving);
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

void Renderer::setQuality(RenderQuality quality) {
  quality_ = quality;
  collector_.setLowDetail(quality == RenderQuality::Low);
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

void Renderer::useLights(const ShaderProgram& program, unsigned mask) {
  glm::vec4 pos[Light::kMaxLocalLights], col[Light::kMaxLocalLights], dir[Light::kMaxLocalLights];
  float inner[Light::kMaxLocalLights] = {}, cone[Light::kMaxLocalLights] = {};
  const GLsizei n = collector_.selectLights(mask, pos, col, dir, inner);
  glUniform1i(program.uniform("uLightCount"), n);
  if (n == 0) return;
  // The shader takes the fade and the cone's smoothstep as products: its loop has no division.
  for (GLsizei i = 0; i < n; ++i) {
    pos[i].w = 1.0f / pos[i].w;
    const bool spot = col[i].w > 0.5f;
    const float scale = spot ? 1.0f / (inner[i] - dir[i].w) : 0.0f;
    cone[i] = spot ? -dir[i].w * scale : 1.0f;
    dir[i].w = scale;
  }
  glUniform4fv(program.uniform("uLightPosition"), n, glm::value_ptr(pos[0]));
  glUniform4fv(program.uniform("uLightColour"), n, glm::value_ptr(col[0]));
  glUniform4fv(program.uniform("uLightDirection"), n, glm::value_ptr(dir[0]));
  glUniform1fv(program.uniform("uLightCone"), n, cone);
}

int Renderer::prepare(const World& world) {
  collector_.reset();
  if (Camera* camera = world.mainCamera()) {
    const glm::mat4 proj = glm::perspective(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)), 16.0f / 9.0f,
                                            std::max(camera->nearClip, 1e-3f), std::max(camera->farClip, 1.0f));
    collector_.setFrustum(proj * viewMatrix(camera->transform().localToWorld()));
    collector_.gatherLights(world, camera->transform().position());
  }
  collector_.collect(world);
  int n = 0;
  for (const BatchCollector::Batch& b : collector_.batches()) n += int(b.instances.size());
  return n;
}

void Renderer::uploadInstances() {
  // Every batch's instances go into one buffer once a frame, both passes reading their
  // slices (GL 3.3 has no base instance). Buffers alternate between frames, and nothing is
  // rewritten between the passes: the software rasteriser would otherwise stop to finish the
  // shadow pass before taking the new data.
  std::vector<BatchCollector::Batch>& batches = collector_.batches();
  std::size_t total = 0;
  for (BatchCollector::Batch& b : batches) {
    b.offset = total * sizeof(RenderInstance);
    total += b.instances.size();
  }
  activeBuffer_ = instanceBuffers_[frame_ % 2];
  if (total == 0) return;
  scratchUpload_.clear();
  scratchUpload_.reserve(total);
  for (const BatchCollector::Batch& b : batches)
    scratchUpload_.insert(scratchUpload_.end(), b.instances.begin(), b.instances.end());
  glBindBuffer(GL_ARRAY_BUFFER, activeBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total * sizeof(RenderInstance)), scratchUpload_.data(), GL_STREAM_DRAW);
}

void Renderer::drawBatches(bool shadowPass) {
  const ShaderProgram* program = nullptr;
  const std::vector<BatchCollector::Batch>& batches = collector_.batches();
  std::size_t unflushed = 0;  // triangles sent since the last flush
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const BatchCollector::Batch& b = batches[i];
    if (shadowPass ? !b.castsShadow : !b.lit) continue;
    // The software rasteriser's workers start on what has been sent only at a flush: one
    // between draw-order groups (fighters, ring, lights, crowd, hall), and one inside a group
    // once enough has piled up, lets them fill what was sent while this thread prepares more.
    if (!shadowPass && unflushed > 0 && (b.order != batches[i - 1].order || unflushed >= kFlushTriangles)) {
      glFlush();
      unflushed = 0;
    }
    const ShaderProgram& wanted = shadowPass ? depthProgram(b.moving) : litProgram(b.lighting, b.moving);
    if (&wanted != program) {
      program = &wanted;
      program->use();
    }
    if (!shadowPass) {
      unsigned& held = programLights_[b.lighting][movingVariant(b.lighting, b.moving) ? 1 : 0];
      if (held != b.lights) {
        useLights(wanted, b.lights);
        held = b.lights;
      }
    }
    GpuMesh& g = upload(shadowPass ? *b.shadowMesh : *b.mesh);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, activeBuffer_);
    pointInstanceAttributes(b.offset);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instances.size()));
    ++stats_.drawCalls;
    if (!shadowPass) {
      stats_.instances += int(b.instances.size());
      stats_.triangles += std::size_t(g.indexCount / 3) * b.instances.size();
      unflushed += std::size_t(g.indexCount / 3) * b.instances.size();
    }
  }
  glBindVertexArray(0);
}

void Renderer::pointInstanceAttributes(std::size_t offset) {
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
  // The depth pass writes no colour; glDrawBuffers is the form OpenGL ES 3 has too.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowBuilt_ = shadowSize_;
}

void Renderer::releaseStale() {
  collector_.forgetBounds([&](uint64_t id) { return meshes_.count(id) != 0; });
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
  Target target;
  target.pixels = glm::max(pixels, glm::ivec2(1));
  GLint screenFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screenFbo);
  target.framebuffer = screenFbo;

  RenderEnvironment defaults;
  const RenderEnvironment* env = world.findObjectOfType<RenderEnvironment>();
  if (!env) env = &defaults;
  Camera* camera = world.mainCamera();
  // A screen of UI alone has nothing to scale up: no smaller target, and no upscale program
  // for the driver to compile.
  if (quality_ == RenderQuality::Low && camera && hasDrawables(world)) {
    drawScaledUp(world, *camera, *env, target, seconds);
  } else {
    if (quality_ == RenderQuality::Full) releaseLowTarget();
    clearTarget(*env, target.pixels);
    if (camera) drawWorld(world, *camera, *env, target, seconds);
  }
  if (frame_ % 120 == 0) releaseStale();
}

void Renderer::drawScaledUp(const World& world, Camera& camera, const RenderEnvironment& env, const Target& screen,
                            double seconds) {
  Target low;
  low.pixels = glm::max(glm::ivec2(glm::vec2(screen.pixels) * kLowResolutionScale + 0.5f), glm::ivec2(1));
  ensureLowTarget(low.pixels);
  low.framebuffer = int(lowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, lowFbo_);
  clearTarget(env, low.pixels);
  drawWorld(world, camera, env, low, seconds);
  drawUpscale(screen);
}

void Renderer::drawUpscale(const Target& screen) {
  // The software rasteriser's glBlitFramebuffer is a shaded pass of its own over every pixel
  // of the screen; a triangle that samples the scene's texture costs less on both its threads
  // and ours, with the same unfiltered picture.
  if (!upscale_) {
    upscale_ = std::make_unique<ShaderProgram>("upscale", shaders::kUpscaleVertex, shaders::kUpscaleFragment);
    glGenVertexArrays(1, &upscaleVao_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen.framebuffer));
  glViewport(0, 0, screen.pixels.x, screen.pixels.y);
  upscale_->use();
  glUniform1i(upscale_->uniform("uScene"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, lowColour_);
  glBindVertexArray(upscaleVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

void Renderer::ensureLowTarget(glm::ivec2 pixels) {
  if (lowFbo_ && lowSize_ == pixels) return;
  releaseLowTarget();
  glGenTextures(1, &lowColour_);
  glBindTexture(GL_TEXTURE_2D, lowColour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.x, pixels.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Unfiltered on the way up: a filtered scale-up costs the software rasteriser more than the
  // rest of the low frame's 3D.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &lowDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, lowDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, pixels.x, pixels.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &lowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, lowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, lowColour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, lowDepth_);
  lowSize_ = pixels;
}

void Renderer::releaseLowTarget() {
  if (!lowFbo_) return;
  glDeleteFramebuffers(1, &lowFbo_);
  glDeleteTextures(1, &lowColour_);
  glDeleteRenderbuffers(1, &lowDepth_);
  lowFbo_ = lowColour_ = lowDepth_ = 0;
  lowSize_ = glm::ivec2(0);
}

void Renderer::clearTarget(const RenderEnvironment& env, glm::ivec2 pixels) {
  glViewport(0, 0, pixels.x, pixels.y);
  glClearColor(std::sqrt(env.background.x), std::sqrt(env.background.y), std::sqrt(env.background.z), 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::drawWorld(const World& world, Camera& camera, const RenderEnvironment& env, const Target& target,
                         double seconds) {
  stats_.hadCamera = true;
  const float aspect = float(target.pixels.x) / float(target.pixels.y);
  float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
  if (camera.keepWidthDownTo > 0.0f && aspect < camera.keepWidthDownTo)
    fov = std::min(2.0f * std::atan(std::tan(fov * 0.5f) * camera.keepWidthDownTo / aspect), glm::radians(179.0f));
  const float nearClip = std::max(camera.nearClip, 1e-3f);
  const float farClip = std::max(camera.farClip, nearClip * 2.0f);
  FrameUniforms frame;
  frame.viewProj = glm::perspective(fov, aspect, nearClip, farClip) * viewMatrix(camera.transform().localToWorld());
  frame.camera = camera.transform().position();
  collector_.setFrustum(frame.viewProj);
  collector_.gatherLights(world, frame.camera);
  collector_.collect(world);
  uploadInstances();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // The first directional light shines on everything and casts the shadows.
  const Light* sun = collector_.sun();
  frame.sunDirection = sun ? glm::normalize(sun->transform().forward()) : glm::vec3(0.0f, -1.0f, 0.0f);
  const bool shadows = sun && quality_ == RenderQuality::Full;
  const glm::mat4 shadowViewProj = shadows ? shadowPass(*sun, target, seconds) : glm::mat4(1.0f);
  // Clip space's -1..1 becomes the shadow map's 0..1.
  const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  frame.shadowMatrix = bias * shadowViewProj;
  frame.sunColour = sun ? sun->colour * sun->intensity : glm::vec3(0.0f);
  frame.fogColour = glm::sqrt(glm::max(env.fogColour, glm::vec3(0.0f)));
  frame.rimColour = env.skyAmbient * 2.0f + frame.sunColour * 0.25f;
  frame.skyAmbient = env.skyAmbient;
  frame.groundAmbient = env.groundAmbient;
  frame.fogDensity = std::max(env.fogDensity, 0.0f);
  frame.vignette = std::clamp(env.vignette, 0.0f, 1.0f);
  frame.exposure = std::max(env.exposure, 0.0f);
  frame.seconds = float(seconds);
  frame.pixels = target.pixels;
  litPass(frame);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

glm::mat4 Renderer::shadowPass(const Light& sun, const Target& target, double seconds) {
  ensureShadowMap();
  // The collector culled the casters to the same box.
  const glm::mat4 viewProj = BatchCollector::shadowViewProj(sun);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Shadow casters are closed solids; drawing their back faces keeps acne off lit faces.
  // The light's eye space is not mirrored, so its front faces are counter-clockwise.
  glFrontFace(GL_CCW);
  glCullFace(GL_FRONT);
  const std::vector<BatchCollector::Batch>& batches = collector_.batches();
  for (bool moving : {false, true}) {
    if (std::none_of(batches.begin(), batches.end(),
                     [&](const BatchCollector::Batch& b) { return b.castsShadow && b.moving == moving; }))
      continue;
    ShaderProgram& depth = depthProgram(moving);
    depth.use();
    glUniformMatrix4fv(depth.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1f(depth.uniform("uTime"), float(seconds));
  }
  drawBatches(true);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target.framebuffer));
  glViewport(0, 0, target.pixels.x, target.pixels.y);
  stats_.shadows = true;
  return viewProj;
}

void Renderer::litPass(const FrameUniforms& frame) {
  glFrontFace(GL_CW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  stats_.lights = collector_.lightCount();
  // Each program this frame's batches use takes the frame's uniforms; the lights follow per
  // batch (drawBatches), only those that reach it.
  bool used[shaders::kLitModes][2] = {};
  for (const BatchCollector::Batch& b : collector_.batches())
    if (b.lit) used[b.lighting][movingVariant(b.lighting, b.moving) ? 1 : 0] = true;
  for (int program = 0; program < shaders::kLitModes * 2; ++program) {
    if (!used[program / 2][program % 2]) continue;
    ShaderProgram& lit = litProgram(program / 2, program % 2 == 1);
    lit.use();
    useFrameUniforms(lit, frame);
    programLights_[program / 2][program % 2] = kNoLightsSet;
  }
  drawBatches(false);
}

void Renderer::useFrameUniforms(const ShaderProgram& lit, const FrameUniforms& frame) {
  glUniformMatrix4fv(lit.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
  glUniformMatrix4fv(lit.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(frame.shadowMatrix));
  glUniform1f(lit.uniform("uTime"), frame.seconds);
  glUniform3fv(lit.uniform("uCameraPosition"), 1, glm::value_ptr(frame.camera));
  glUniform3fv(lit.uniform("uSunToward"), 1, glm::value_ptr(-frame.sunDirection));
  // The fragment stage's light comes scaled for the tone curve (finish() in the lit shaders).
  const float lightScale = frame.exposure * 1.25f;
  glUniform1f(lit.uniform("uLightScale"), lightScale);
  glUniform3fv(lit.uniform("uSunColour"), 1, glm::value_ptr(frame.sunColour * lightScale));
  glUniform3fv(lit.uniform("uSunColourV"), 1, glm::value_ptr(frame.sunColour));
  glUniform3fv(lit.uniform("uSunDirectionV"), 1, glm::value_ptr(frame.sunDirection));
  glUniform1i(lit.uniform("uShadowMap"), 0);
  glUniform3fv(lit.uniform("uSkyAmbient"), 1, glm::value_ptr(frame.skyAmbient));
  glUniform3fv(lit.uniform("uGroundAmbient"), 1, glm::value_ptr(frame.groundAmbient));
  glUniform3fv(lit.uniform("uFogColour"), 1, glm::value_ptr(frame.fogColour));
  glUniform3fv(lit.uniform("uRimColour"), 1, glm::value_ptr(frame.rimColour * lightScale));
  glUniform1f(lit.uniform("uFogDensity"), frame.fogDensity);
  // The vignette darkens by vignette * 1.6 * |q|^2, q the pixel's offset from the centre in
  // fractions of the screen.
  const float strength = std::sqrt(frame.vignette * 1.6f);
  glUniform2f(lit.uniform("uVignetteScale"), strength / float(frame.pixels.x), strength / float(frame.pixels.y));
  glUniform2f(lit.uniform("uVignetteCentre"), strength * 0.5f, strength * 0.5f);
}

std::vector<uint8_t> Renderer::readPixels(glm::ivec2 pixels, bool topRowFirst) const {
  pixels = glm::max(pixels, glm::ivec2(1));
  std::vector<uint8_t> out(std::size_t(pixels.x) * std::size_t(pixels.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixels.x, pixels.y, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // GL's rows start at the bottom.
  if (topRowFirst) flipRows(out, pixels);
  return out;
}

void Renderer::flipRows(std::vector<uint8_t>& rgba, glm::ivec2 pixels) {
  const std::size_t row = std::size_t(pixels.x) * 4;
  if (pixels.x <= 0 || pixels.y <= 0 || rgba.size() < row * std::size_t(pixels.y)) return;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < pixels.y / 2; ++y) {
    uint8_t* a = rgba.data() + std::size_t(y) * row;
    uint8_t* b = rgba.data() + std::size_t(pixels.y - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace engine
