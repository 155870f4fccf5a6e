#pragma once
#include "game/content/FighterRig.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class CameraRig;
class FighterContent;
class Ring;

// Who steers a fighter of a bout.
enum class Corner {
  Computer,  // its AIControlInput, enabled from the start
  Keyboard,  // the keyboard step (SetInput), read from the world's input
  Still,     // nobody: it stands where it is, turning to face its opponent
};

struct BoutOptions {
  int redLook = 0;            // roster indices, 0..14
  int blueLook = 1;
  Corner red = Corner::Computer;
  Corner blue = Corner::Computer;
  float health = 100.0f;      // both fighters' starting health and stamina
  float stamina = 100.0f;
  float startDistance = 2.4f; // metres between the fighters at the bell
};

// Two fighters in the ring under the fight camera rig, linked to each other: the scene that
// watch mode and the headless fight tests run. Red starts on the ring's -Z side facing +Z,
// blue on the +Z side facing red. Pointers live as long as the world's scene.
struct Bout {
  FighterRig red;
  FighterRig blue;
  Ring* ring = nullptr;
  engine::GameObject* cameraRigObject = nullptr;
  engine::GameObject* cameraHolder = nullptr;
  CameraRig* cameraRig = nullptr;

  // Builds the bout in world (which must have no director: the camera rig idles, but takes the
  // shakes hits ask for). Throws std::out_of_range for a look outside 0..14.
  static Bout build(engine::World& world, const FighterContent& content, const BoutOptions& options);
};

}  // namespace game
