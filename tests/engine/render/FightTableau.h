/*
 * Loads the skeleton, builds the arena, then places two posed figures and a camera in the caller's
 * world. The figures point into the animation library that the returned scene owns, so the scene
 * must be kept for as long as the world draws them. Poses are computed once while building;
 * nothing here animates them afterwards.
 */
#pragma once
// Two boxers squared off in the arena under the main camera: the scene the image test checks
// and the renderer benchmark draws. Needs the humanoid skeleton from assets/anim.
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/HumanoidFigure.h"
#include "game/arena/ArenaBuilder.h"

namespace tableau {

// The fallback is relative, so without the variable the process must start in the folder that
// contains assets.
inline std::string assetsDir() {
  const char* a = std::getenv("RINGSIDE_ASSETS");
  return a ? a : "assets";
}

// A boxer's guard: fists up before the chin, knees a little bent. Model-space matrices.
inline std::vector<glm::mat4> guardPose(const engine::Skeleton& s, float lean) {
  // Bones start from their rest rotation, and the named ones are then replaced outright, not
  // turned further. A name the skeleton lacks is skipped.
  std::vector<glm::quat> local(s.boneCount());
  for (std::size_t i = 0; i < local.size(); ++i) local[i] = s.restPose()[i].rotation;
  auto set = [&](const char* bone, float x, float y, float z) {
    int b = s.findBone(bone);
    if (b >= 0) local[std::size_t(b)] = engine::eulerDegrees(x, y, z);
  };
  set("spine", lean, 0, 0);
  set("upperArm.L", 0, -55, 70);
  set("forearm.L", 0, -110, 0);
  set("upperArm.R", 0, 55, -70);
  set("forearm.R", 0, 110, 0);
  set("thigh.L", -15, 0, -4);
  set("shin.L", 25, 0, 0);
  set("thigh.R", 10, 0, 4);
  set("shin.R", 15, 0, 0);
  std::vector<glm::mat4> model(s.boneCount());
  // Composes each bone with its parent's finished matrix, so parents must come before their
  // children in the skeleton. A negative parent marks a root. Offsets come from the rest pose, so
  // only rotations differ from it.
  for (std::size_t i = 0; i < model.size(); ++i) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), s.restPose()[i].translation) * glm::mat4_cast(local[i]);
    int p = s.parents()[i];
    model[i] = p >= 0 ? model[std::size_t(p)] * m : m;
  }
  return model;
}

// The object pointers refer to objects the world owns and must not be used after it is gone.
struct Scene {
  std::unique_ptr<engine::AnimLibrary> library;
  engine::GameObject* red = nullptr;
  engine::GameObject* blue = nullptr;
  engine::GameObject* camera = nullptr;
  game::Arena arena;
};

// Builds the tableau in world; the library holds the skeleton the figures use.
inline Scene build(engine::World& world) {
  Scene sc;
  sc.library = std::make_unique<engine::AnimLibrary>(std::vector<const engine::MessageTable*>{});
  sc.library->loadFolder(assetsDir() + "/anim");
  // The reference stays good when the scene is returned, because moving the unique_ptr leaves the
  // library where it is.
  const engine::Skeleton& skel = sc.library->requireSkeleton("humanoid");
  sc.arena = game::buildArena(world, 3);

  engine::HumanoidLook redLook;
  redLook.skin = {0.55f, 0.36f, 0.24f};
  redLook.shorts = {0.7f, 0.05f, 0.05f};
  redLook.hands = {0.75f, 0.04f, 0.04f};
  redLook.hair = engine::HumanoidLook::Hair::Short;
  redLook.build = 1.15f;
  engine::HumanoidLook blueLook;
  blueLook.skin = {0.9f, 0.7f, 0.56f};
  blueLook.hairColour = {0.75f, 0.55f, 0.2f};
  blueLook.hair = engine::HumanoidLook::Hair::Long;
  blueLook.shorts = {0.05f, 0.12f, 0.7f};
  blueLook.hands = {0.08f, 0.1f, 0.65f};
  blueLook.shortsTrim = {0.95f, 0.8f, 0.2f};
  blueLook.build = 0.9f;

  auto fighter = [&](const char* name, const engine::HumanoidLook& look, glm::vec3 at, float yaw, float lean) {
    engine::GameObject& o = world.create(name);
    o.transform().setPosition(at);
    o.transform().setRotation(engine::eulerDegrees(0, yaw, 0));
    auto& f = o.addComponent<engine::FigureRenderer>();
    f.skeleton = &skel;
    f.parts = engine::humanoidFigure(skel, look);
    f.pose = guardPose(skel, lean);
    return &o;
  };
  // Forward is +Z and a yaw of 90 degrees turns it to +X, so red at x = -0.75 faces blue, and -90
  // turns blue back towards red.
  sc.red = fighter("RedBoxer", redLook, {-0.75f, 0.0f, 0.0f}, 90.0f, 8.0f);
  sc.blue = fighter("BlueBoxer", blueLook, {0.75f, 0.0f, 0.0f}, -90.0f, 4.0f);

  engine::GameObject& cam = world.create("MainCamera");
  cam.setTag("MainCamera");
  auto& c = cam.addComponent<engine::Camera>();
  c.fieldOfView = 45.0f;
  // Looks across the line between the boxers, so neither hides the other: red stands on the left
  // of the picture and blue on the right.
  cam.transform().setPosition({0.0f, 3.0f, -7.4f});
  cam.transform().lookAt({0.0f, 0.9f, 0.0f});
  sc.camera = &cam;
  return sc;
}

}  // namespace tableau
