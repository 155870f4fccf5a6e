#pragma once
#include <glm/vec3.hpp>

namespace engine {
class Animator;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class AIControlInput;
class AudioControl;
class BlowTally;
class FighterContent;
class HitReaction;
class IKControl;
class User_StateModifier;
class User_Stats;

// One fighter as the fight scene holds it. Every pointer is a scene object or component of the
// world the rig was built in, valid while that scene lasts; ai is null on a player's rig.
//
//   root                      the rig, placed at the fighter's spot, facing its opponent
//   ├─ fighter                (first child) named after the look, scaled to its height:
//   │   │                     Animator, User_Stats, HitReaction, User_StateModifier,
//   │   │                     IKControl, AudioControl, [AIControlInput], BlowTally
//   │   ├─ model              the drawn body (User_StateModifier's Player part)
//   │   ├─ cameraTracker      whose rotation the fight camera takes (a side view)
//   │   ├─ cineTracker        the close-up camera pose, in front of the face
//   │   └─ headMark           what the opponent looks at
//   └─ body                   the knocked-out body: hidden, its own Animator lying down
// The yaw of a fighter's camera tracker from the fighter's facing: the fight is seen across the
// fighter from its right-hand side.
inline constexpr float kCameraTrackerYawDegrees = -90.0f;

struct FighterRig {
  engine::GameObject* root = nullptr;
  engine::GameObject* fighter = nullptr;
  engine::GameObject* model = nullptr;
  engine::GameObject* cameraTracker = nullptr;
  engine::GameObject* cineTracker = nullptr;
  engine::GameObject* headMark = nullptr;
  engine::GameObject* body = nullptr;
  engine::Animator* animator = nullptr;
  engine::Animator* bodyAnimator = nullptr;
  User_Stats* stats = nullptr;
  HitReaction* hit = nullptr;
  User_StateModifier* swap = nullptr;
  IKControl* ik = nullptr;
  AudioControl* audio = nullptr;
  AIControlInput* ai = nullptr;
  BlowTally* tally = nullptr;
  int look = 0;
};

struct RigOptions {
  int look = 0;                 // 0..14, the roster index (fighterLooks())
  bool computer = false;        // adds AIControlInput, disabled until the round (or watch) enables it
  glm::vec3 position{0.0f};     // world position of the rig, metres
  float yawDegrees = 0.0f;      // its facing: 0 faces +Z, positive turns right
  engine::Transform* userCam = nullptr;  // the fight camera rig's object, which hits shake
  bool shown = true;            // the fight scene builds its rigs hidden and shows the chosen two
};

// Builds fighter rigs from the loaded content, the scene values set the way a fight needs
// them: stamina spent and regained, knock-out slow motion on, every sound switch on and the
// bank's sounds in place, the IK effect enabled, and on computer fighters the fighting band
// below (the AI's defaults are for fighters twice this size).
class FighterRigBuilder {
 public:
  // The AI's fighting band, metres between the fighters' centres: it closes in from beyond
  // kFightingDistance, and every attack's lunge carries a blow thrown from there inside the
  // reach of a hit (1 m). kBackOffDistance lies inside the ring's closest approach (0.7 m), so
  // a computer fighter stays in the pocket after a lunge and gives ground only when spent or
  // against kicks; backing off after every blow kept two computer fighters in lockstep, the
  // one created first always striking first and never blocking.
  static constexpr float kFightingDistance = 1.35f;
  static constexpr float kBackOffDistance = 0.65f;

  // content must outlive every rig built.
  explicit FighterRigBuilder(const FighterContent& content) : content_(&content) {}

  // Throws std::out_of_range for a look outside 0..14.
  FighterRig build(engine::World& world, const RigOptions& options) const;

  // Makes two rigs opponents: each record's Target is the other fighter and each gaze the
  // other's head. (The fight scene's setup does the targets itself.)
  static void linkOpponents(FighterRig& a, FighterRig& b);

 private:
  const FighterContent* content_;
};

}  // namespace game
