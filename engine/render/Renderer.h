#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderInstance.h"

namespace engine {

class World;
class Mesh;
class ShaderProgram;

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
// are skipped unless they cast shadows.
class Renderer {
 public:
  // Throws std::runtime_error naming the shader when one does not compile.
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
  // The last frame's pixels, RGBA, rows from the top, width * height * 4 bytes.
  std::vector<uint8_t> readPixels(glm::ivec2 pixels) const;

  const RenderStats& stats() const { return stats_; }

  // Square shadow map side in texels (default 768, clamped to 128..8192); takes effect on the
  // next frame.
  void setShadowMapSize(int texels);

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
  struct Bounds {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    glm::vec3 lo{0.0f}, hi{0.0f};  // the mesh's own box
    uint32_t version = 0;
  };
  struct Box {
    glm::vec3 lo, hi;
  };
  struct Batch {
    const Mesh* mesh = nullptr;
    const Mesh* shadowMesh = nullptr;  // what the shadow pass draws in its place
    bool castsShadow = false;
    int lighting = 0;     // how the lit pass shades it (shaders::LitMode)
    bool moving = false;  // some copy sways or bounces
    int order = 0;
    std::vector<RenderInstance> instances;
    std::size_t offset = 0;  // bytes into this frame's instance buffer
    unsigned lights = ~0u;   // the frame's local lights (bit i: the i-th) that may reach it
  };

  GpuMesh& upload(const Mesh& mesh);
  void collect(const World& world);
  void addBatch(const Mesh& mesh, bool castsShadow, int order, std::vector<RenderInstance>&& instances,
                const Mesh* shadowMesh = nullptr, unsigned lights = ~0u);
  // The frame's local lights, nearest the camera first, at most Light::kMaxLocalLights, and
  // what the shaders take of them.
  void gatherLights(const World& world, const glm::vec3& camera);
  // The local lights that may light something inside the box: not those out of range of all
  // of it nor those whose cone misses it.
  unsigned lightsReaching(const Box& box) const;
  // Sets a program's light uniforms to those in the mask (in the frame's order).
  void useLights(const ShaderProgram& program, unsigned mask);
  const Bounds& bounds(const Mesh& mesh);
  // Whether a mesh at model, grown by slack metres, may be in the camera's view.
  bool visible(const Mesh& mesh, const glm::mat4& model, float slack);
  void setFrustum(const glm::mat4& viewProj);
  // The world box of one copy of a mesh (capsule shapes stretched), grown by slack metres.
  Box worldBox(const Mesh& mesh, const RenderInstance& r, float slack);
  // Matte receivers that no caster's shadow reaches this frame take the per-vertex program,
  // which gives the same colours without the shadow lookup.
  void dropUnreachedShadows(const World& world);
  void uploadInstances();
  void drawBatches(bool shadowPass);
  void ensureShadowMap();
  void releaseStale();

  // The lit programs by shaders::LitMode and still or moving, and the depth pass's still and
  // moving ones, each made when a batch first needs it.
  ShaderProgram& litProgram(int lighting, bool moving);
  ShaderProgram& depthProgram(bool moving);
  std::unique_ptr<ShaderProgram> lit_[3][2];
  std::unique_ptr<ShaderProgram> depth_[2];
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, Bounds> bounds_;
  glm::vec4 frustum_[6];
  bool culling_ = false;
  std::vector<Batch> batches_;
  int lightCount_ = 0;
  glm::vec4 lightPos_[8], lightCol_[8], lightDir_[8];
  float lightInner_[8] = {};
  unsigned programLights_[3][2] = {};  // the mask each lit program holds this frame
  std::vector<Box> casters_;  // this frame's shadow casters, a box per copy (scratch)
  std::shared_ptr<const Mesh> capsule_, coarseCapsule_, ellipsoid_, smallEllipsoid_, box_;
  std::vector<RenderInstance> scratchCapsules_, scratchEllipsoids_, scratchBoxes_, scratchSmall_;
  unsigned instanceBuffers_[2] = {0, 0};
  unsigned activeBuffer_ = 0;
  std::vector<RenderInstance> scratchUpload_;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 768, shadowBuilt_ = 0;
  uint64_t frame_ = 0;
  RenderStats stats_;
};

}  // namespace engine
