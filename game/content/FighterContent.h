#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimLibrary.h"
#include "game/sound/SoundBank.h"

namespace engine {
class AnimController;
class Skeleton;
}  // namespace engine

namespace game {

// Everything a fighter rig is made of, loaded once at start-up and owned for the run: the
// humanoid skeleton (<assets>/anim), the fighter's clips and controllers (<assets>/fighter), the
// spectators' (<assets>/spectator) and
// the synthesized sounds (the fighters' cues, and the hall's crowd and music, made the first
// time a scene asks for them: see ArenaSounds.h). Pointers handed out stay valid for the content's life, which must
// cover every world that uses them.
//
// Loading checks the files (AnimLibrary) and then what the fighter components rely on: the
// fighter controller's parameters with their kinds and the states tested by name, and the
// spectator controller's "Clap", "animID" and "Celebrate" (CrowdState). Any fault
// throws engine::AssetError naming the file, the place and the reason.
class FighterContent {
 public:
  static constexpr const char* kFighterController = "fighter";
  static constexpr const char* kBodyController = "body";
  static constexpr const char* kSkeleton = "humanoid";
  static constexpr const char* kSpectatorController = "spectator";

  // assetsDir: the data folder (engine::assetsDir()).
  explicit FighterContent(const std::string& assetsDir);
  // The same content with another fighter controller: controller (a name, no extension) from
  // fighterDir, loaded after the game's own clips and controllers so that it may use either.
  // It is checked as the game's controller is; the skeleton and the knocked-out body stay the
  // game's. Tests box this way with a small controller of their own.
  FighterContent(const std::string& assetsDir, const std::string& fighterDir, const std::string& controller);
  ~FighterContent();
  FighterContent(const FighterContent&) = delete;
  FighterContent& operator=(const FighterContent&) = delete;

  const engine::AnimLibrary& anims() const { return *anims_; }
  const SoundBank& sounds() const { return sounds_; }
  // Where the sounds are cached (SoundBank::cacheIn); empty for none, the default.
  void cacheSoundsIn(std::string folder) { sounds_.cacheIn(std::move(folder)); }
  const engine::Skeleton& skeleton() const { return *skeleton_; }
  const engine::AnimController& fighterController() const { return *fighter_; }
  const engine::AnimController& bodyController() const { return *body_; }
  const engine::AnimController& spectatorController() const { return *spectator_; }

  // The message tables of the components that sit on a fighter's object, against which the
  // clips' events are checked.
  static std::vector<const engine::MessageTable*> fighterMessageTables();

 private:
  std::unique_ptr<engine::AnimLibrary> anims_;
  SoundBank sounds_;
  const engine::Skeleton* skeleton_ = nullptr;
  const engine::AnimController* fighter_ = nullptr;
  const engine::AnimController* body_ = nullptr;
  const engine::AnimController* spectator_ = nullptr;
};

}  // namespace game
