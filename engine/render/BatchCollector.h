#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderInstance.h"

namespace engine {

class Light;
class Mesh;
class World;

// The CPU side of a frame, touching no GL: gathers the shown MeshRenderer, InstancedRenderer,
// FigureRenderer and ParticleRenderer components of a world into batches of instances, one per mesh, shadow
// role, way of lighting and set of local lights, and picks the frame's lights. Copies outside
// the camera's view are left out unless they cast shadows (their shadows may fall in view).
// Meshes are referred to, not owned: they must outlive the batches gathered from them, which
// hold until the next collect(). Caches each mesh's bounds by id until forgetBounds().
class BatchCollector {
 public:
  struct Box {
    glm::vec3 lo, hi;  // world space, metres
  };
  struct Batch {
    const Mesh* mesh = nullptr;
    const Mesh* shadowMesh = nullptr;  // what the shadow pass draws in its place
    bool castsShadow = false;
    int lighting = 0;     // how the lit pass shades it (shaders::LitMode)
    bool moving = false;  // some copy sways or bounces
    int order = 0;
    std::vector<RenderInstance> instances;
    std::size_t offset = 0;  // bytes into the drawer's instance buffer for this frame; 0 here
    unsigned lights = ~0u;   // the frame's local lights (bit i: the i-th) that may reach it
    bool lit = true;         // the lit pass draws it (false: out of view, it only casts a shadow)
  };

  // Makes the shared meshes figures are drawn with.
  BatchCollector();

  // Starts a frame without a camera: nothing is culled and there are no local lights.
  void reset();
  // Culls against the clip volume of viewProj (a camera's projection times its view) until
  // the next reset().
  void setFrustum(const glm::mat4& viewProj);
  // The frame's local lights: the enabled point and spot lights nearest the camera position
  // first, at most Light::kMaxLocalLights.
  void gatherLights(const World& world, const glm::vec3& camera);
  // Low detail (off by default), from the next collect() on: no shadows (no batch casts one or
  // looks one up), every batch lit per vertex (shaders::LitMode::VertexLit), InstancedRenderer
  // copies hold still and take the renderer's lowMesh when it has one, figures take coarser
  // capsules and spheres, and what casts shadows is culled like the rest.
  void setLowDetail(bool low) { lowDetail_ = low; }
  // Replaces the batches with the world's, lower draw orders first (equal orders keep the
  // order gathered), and finds the world's sun. Uses the frustum and lights set before.
  void collect(const World& world);

  // The last collect()'s batches; the drawer may write their offsets.
  std::vector<Batch>& batches() { return batches_; }
  // The first enabled directional light at the last collect(), or null.
  const Light* sun() const { return sun_; }
  int lightCount() const { return lightCount_; }
  // Copies the lights in mask (bit i: the i-th), in the frame's order, into the arrays, each
  // of Light::kMaxLocalLights entries; returns how many were copied.
  int selectLights(unsigned mask, glm::vec4* position, glm::vec4* colour, glm::vec4* direction, float* inner) const;

  // The sun's view-projection for the shadow map: an orthographic box shadowHalfExtent metres
  // to each side of its shadowFocus, looking along its forward axis.
  static glm::mat4 shadowViewProj(const Light& sun);

  // Forgets the cached bounds of every mesh id for which keep(id) is false.
  template <class Keep>
  void forgetBounds(Keep keep) {
    std::erase_if(bounds_, [&](const auto& e) { return !keep(e.first); });
  }

 private:
  struct Bounds {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    glm::vec3 lo{0.0f}, hi{0.0f};  // the mesh's own box
    uint32_t version = 0;
  };

  void collectMeshes(const World& world);
  void collectInstanced(const World& world);
  void collectFigures(const World& world);
  void collectParticles(const World& world);
  void addBatch(const Mesh& mesh, bool castsShadow, int order, std::vector<RenderInstance>&& instances,
                const Mesh* shadowMesh = nullptr, unsigned lights = ~0u, bool lit = true);
  // The local lights that may light something inside the box: not those out of range of all
  // of it nor those whose cone misses it.
  unsigned lightsReaching(const Box& box) const;
  const Bounds& bounds(const Mesh& mesh);
  // Whether a mesh at model, grown by slack metres, may be in the camera's view.
  bool visible(const Mesh& mesh, const glm::mat4& model, float slack);
  // The world box of one copy of a mesh (capsule shapes stretched), grown by slack metres.
  Box worldBox(const Mesh& mesh, const RenderInstance& r, float slack);
  // Matte receivers that no caster's shadow reaches this frame take the per-vertex program,
  // which gives the same colours without the shadow lookup.
  void dropUnreachedShadows();
  // One box per copy of every shadow caster, grown by how far its motion carries it.
  void gatherCasters();

  std::unordered_map<uint64_t, Bounds> bounds_;
  glm::vec4 frustum_[6];
  glm::vec4 shadowVolume_[6];  // the shadow map's box, while the frame has a sun that casts
  bool shadowCulling_ = false;
  bool culling_ = false;
  bool lowDetail_ = false;
  std::vector<Batch> batches_;
  const Light* sun_ = nullptr;
  int lightCount_ = 0;
  glm::vec4 lightPos_[8], lightCol_[8], lightDir_[8];
  float lightInner_[8] = {};
  std::vector<Box> casters_;  // this frame's shadow casters, a box per copy (scratch)
  std::shared_ptr<const Mesh> capsule_, coarseCapsule_, ellipsoid_, smallEllipsoid_, box_;
  std::shared_ptr<const Mesh> lowCapsule_, lowEllipsoid_, lowSmall_;
  std::vector<RenderInstance> scratchCapsules_, scratchEllipsoids_, scratchBoxes_, scratchSmall_;
};

}  // namespace engine
