#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/BatchCollector.h"
#include "engine/render/RenderInstance.h"
#include "engine/render/RenderQuality.h"

namespace engine {

class Camera;
class Light;
class Mesh;
class RenderEnvironment;
class ShaderProgram;
class World;

// What the last frame cost, for benchmarks and tests.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  std::size_t triangles = 0;
  int lights = 0;         // point and spot lights used
  bool shadows = false;   // a directional light cast shadows
  bool hadCamera = false; // the world had a main camera (else only the background was drawn)
};

// A small forward renderer for OpenGL 3.3 core: draws the shown MeshRenderer,
// InstancedRenderer and FigureRenderer components of a world from its main camera, lit by the
// first directional Light (with a shadow map) and up to Light::kMaxLocalLights point and spot
// lights, with the first RenderEnvironment's ambient light, fog and vignette. The UI goes on
// top afterwards (UiPainter).
// Needs a current GL 3.3 context (Window) for its whole life, on that context's thread.
// Meshes are uploaded the first time they are drawn and again when their version changes;
// GPU copies of meshes not drawn for a while are released. Copies outside the camera's view
// are skipped unless they cast shadows. At RenderQuality::Low the frame has no shadow map, a
// still crowd and the scene drawn smaller and scaled up onto the target (RenderQuality.h).
class Renderer {
 public:
  // Makes no GL program yet: each is made the first time a frame draws with it. render()
  // throws std::runtime_error naming the shader when one does not compile.
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the world into the bound framebuffer of `pixels` size (width, height > 0). The
  // camera's aspect is width / height. Times motion (crowd) by `seconds` of real time.
  void render(const World& world, glm::ivec2 pixels, double seconds);
  // The CPU side of a frame alone: gathers the world's drawables into instance batches, as
  // render() does first, without touching GL. Returns the instances gathered.
  int prepare(const World& world);
  // The last frame's pixels, RGBA, rows from the top (or, with topRowFirst false, as GL holds
  // them, from the bottom), width * height * 4 bytes.
  std::vector<uint8_t> readPixels(glm::ivec2 pixels, bool topRowFirst = true) const;
  // Reverses the order of the rows of RGBA pixels of that size (width, height > 0); rgba holds
  // width * height * 4 bytes.
  static void flipRows(std::vector<uint8_t>& rgba, glm::ivec2 pixels);

  const RenderStats& stats() const { return stats_; }

  // Square shadow map side in texels (default 768, clamped to 128..8192); takes effect on the
  // next frame.
  void setShadowMapSize(int texels);

  // How much each frame draws (RenderQuality); Full by default. Takes effect on the next frame.
  void setQuality(RenderQuality quality);
  RenderQuality quality() const { return quality_; }

  // The view matrix for a camera pose: the world's +X appears to the right of a camera that
  // looks along its forward (+Z) axis with +Y up; the result is a right-handed GL eye space.
  static glm::mat4 viewMatrix(const glm::mat4& cameraToWorld);

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
  };
  // Where this frame goes: the framebuffer bound when render() began and its size.
  struct Target {
    glm::ivec2 pixels{1};
    int framebuffer = 0;
  };
  // What every lit program takes once a frame.
  struct FrameUniforms {
    glm::mat4 viewProj{1.0f}, shadowMatrix{1.0f};
    glm::vec3 camera{0.0f}, sunDirection{0.0f}, sunColour{0.0f}, fogColour{0.0f}, rimColour{0.0f};
    glm::vec3 skyAmbient{0.0f}, groundAmbient{0.0f};
    float fogDensity = 0.0f, vignette = 0.0f, exposure = 1.0f, seconds = 0.0f;
    glm::ivec2 pixels{1};
  };

  void clearTarget(const RenderEnvironment& env, glm::ivec2 pixels);
  // Low quality: the scene into the smaller target, then scaled up onto the screen's.
  void drawScaledUp(const World& world, Camera& camera, const RenderEnvironment& env, const Target& screen,
                    double seconds);
  void ensureLowTarget(glm::ivec2 pixels);
  void drawUpscale(const Target& screen);
  void releaseLowTarget();
  void drawWorld(const World& world, Camera& camera, const RenderEnvironment& env, const Target& target,
                 double seconds);
  // Draws the casters into the shadow map from the sun and returns the sun's view-projection.
  glm::mat4 shadowPass(const Light& sun, const Target& target, double seconds);
  void litPass(const FrameUniforms& frame);
  void useFrameUniforms(const ShaderProgram& program, const FrameUniforms& frame);
  GpuMesh& upload(const Mesh& mesh);
  // Sets a program's light uniforms to those in the mask (in the frame's order).
  void useLights(const ShaderProgram& program, unsigned mask);
  void uploadInstances();
  void drawBatches(bool shadowPass);
  // Points the per-copy attributes at a batch's slice of the bound instance buffer.
  void pointInstanceAttributes(std::size_t offset);
  void ensureShadowMap();
  void releaseStale();

  // The lit programs by shaders::LitMode and still or moving, and the depth pass's still and
  // moving ones, each made when a batch first needs it.
  ShaderProgram& litProgram(int lighting, bool moving);
  // Whether batches of this lighting and motion draw with the moving program.
  static bool movingVariant(int lighting, bool moving);
  ShaderProgram& depthProgram(bool moving);
  std::unique_ptr<ShaderProgram> lit_[3][2];
  std::unique_ptr<ShaderProgram> depth_[2];
  std::unique_ptr<ShaderProgram> upscale_;
  unsigned upscaleVao_ = 0;  // holds no buffers: the upscale's vertices come from their ids
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  BatchCollector collector_;
  unsigned programLights_[3][2] = {};  // the mask each lit program holds this frame
  unsigned instanceBuffers_[2] = {0, 0};
  unsigned activeBuffer_ = 0;
  std::vector<RenderInstance> scratchUpload_;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 768, shadowBuilt_ = 0;
  unsigned lowFbo_ = 0, lowColour_ = 0, lowDepth_ = 0;  // low quality's scene target: texture, renderbuffer
  glm::ivec2 lowSize_{0};
  uint64_t frame_ = 0;
  RenderQuality quality_ = RenderQuality::Full;
  RenderStats stats_;
};

}  // namespace engine
