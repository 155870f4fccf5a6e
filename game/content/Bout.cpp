/*
 * Assembles a two-fighter scene: the camera rig, both fighters, then the ring. The camera objects
 * come first because each fighter's options carry the camera rig's transform. Both fighters must
 * exist before they are linked, and setUp runs after the linking, so a computer fighter's input is
 * enabled only once it has a target.
 */
#include "game/content/Bout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ai/AIControlInput.h"
#include "game/camera/CameraRig.h"
#include "game/arena/Ring.h"
#include "game/fighter/User_Stats.h"

namespace game {
namespace {

void setUp(FighterRig& rig, Corner corner, const BoutOptions& o) {
  rig.stats->Health = o.health;
  rig.stats->Stamina = o.stamina;
  rig.stats->SetInput = corner == Corner::Keyboard;
  // A rig not built for a computer has no AI, hence the null test; a Still corner ends up with
  // neither input.
  if (rig.ai) rig.ai->enabled = corner == Corner::Computer;
}

}  // namespace

Bout Bout::build(engine::World& world, const FighterContent& content, const BoutOptions& o) {
  Bout b;
  b.cameraRigObject = &world.create("CameraRig");
  b.cameraHolder = &world.create("MainCamHolder", *b.cameraRigObject);
  b.cameraHolder->transform().setLocalPosition(glm::vec3(0.0f));
  engine::GameObject& camera = world.create("GameCamera", *b.cameraHolder);
  camera.transform().setLocalPosition(glm::vec3(0.0f, 1.5f, -4.5f));
  b.cameraRig = &b.cameraRigObject->addComponent<CameraRig>();
  b.cameraRig->MainCamHolder = &b.cameraHolder->transform();
  b.cameraRig->GameCamera = &camera.transform();

  const FighterRigBuilder builder(content);
  // With the default 2.4, red stands at z = -1.2 and blue at z = 1.2, turned by 180 degrees.
  const float half = o.startDistance * 0.5f;
  RigOptions red{o.redLook, o.red == Corner::Computer, glm::vec3(0.0f, 0.0f, -half), 0.0f, &b.cameraRigObject->transform()};
  RigOptions blue{o.blueLook, o.blue == Corner::Computer, glm::vec3(0.0f, 0.0f, half), 180.0f, &b.cameraRigObject->transform()};
  b.red = builder.build(world, red);
  b.blue = builder.build(world, blue);
  FighterRigBuilder::linkOpponents(b.red, b.blue);
  setUp(b.red, o.red, o);
  setUp(b.blue, o.blue, o);

  engine::GameObject& ringObject = world.create("Ring");
  b.ring = &ringObject.addComponent<Ring>();
  b.ring->Fighters = {&b.red.fighter->transform(), &b.blue.fighter->transform()};
  return b;
}

}  // namespace game
