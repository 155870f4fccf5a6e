/*
 * Loads the clips, controllers and skeleton that fighters and spectators need, and refuses to
 * finish unless they match the names the game code uses. The one-argument constructor delegates to
 * the other, which loads folders, looks up raw pointers into the animation library and checks the
 * controllers against the tables below. The first fault throws, so a constructed object has all
 * its pointers set. The message tables go to the library before any folder is loaded, since clip
 * events are checked against them.
 */
#include "game/content/FighterContent.h"

#include <span>
#include <string_view>

#include "engine/anim/AnimController.h"
#include "engine/anim/AssetError.h"
#include "game/ai/AIControlInput.h"
#include "game/ambience/CrowdState.h"
#include "game/fighter/BlowTally.h"
#include "game/fighter/AudioControl.h"
#include "game/fighter/HitReaction.h"
#include "game/sound/ArenaSounds.h"

namespace game {
namespace {

using Type = engine::AnimController::ParameterType;

struct Needed {
  std::string_view name;
  Type type;
};

// What the fighter record, hit resolution, the opponent AI and the director read and write.
constexpr Needed kParameters[] = {
    {"X", Type::Float},       {"Y", Type::Float},          {"Style", Type::Float},  {"Attacking", Type::Float},
    {"HitID", Type::Float},   {"Busy", Type::Float},       {"Dodge", Type::Bool},   {"Block", Type::Bool},
    {"Punch", Type::Bool},    {"Kick", Type::Bool},        {"Celebrate", Type::Bool}, {"Hit", Type::Trigger},
    {"Reset", Type::Trigger}, {"Intro", Type::Trigger},    {"Intro2", Type::Trigger},
};
// Locomotion is tested twice in checkFighter: it must exist, and it must also be the default
// state.
constexpr std::string_view kStates[] = {"Locomotion", "Fall", "GetUpSupine", "GetUpProne"};
// What CrowdState sets on every spectator.
constexpr Needed kSpectatorParameters[] = {
    {CrowdState::kClap, Type::Bool}, {CrowdState::kAnimID, Type::Float}, {CrowdState::kCelebrate, Type::Bool}};

std::string_view typeName(Type t) {
  switch (t) {
    case Type::Float: return "float";
    case Type::Int: return "int";
    case Type::Bool: return "bool";
    case Type::Trigger: return "trigger";
  }
  // Reached only if t holds none of the enumerators above.
  return "?";
}

// The lookup goes by name alone; folder and who only shape the error, which for an absent "body"
// names body.controller.json in that folder.
const engine::AnimController& required(const engine::AnimLibrary& lib, const std::string& folder, const char* name,
                                       const char* who = "the fighter content") {
  const engine::AnimController* c = lib.controller(name);
  if (!c) throw engine::AssetError(folder + "/" + name + ".controller.json", "", std::string("missing: ") + who + " needs this controller");
  return *c;
}

// Stops at the first parameter that is absent or of another kind. If HitID were an int at index 4,
// the error would point at parameters[4].type and say that it must be a float.
void checkParameters(const engine::AnimController& c, const std::string& file, std::span<const Needed> needed,
                     const char* who) {
  for (const Needed& n : needed) {
    const int i = c.findParameter(n.name);
    if (i < 0)
      throw engine::AssetError(file, "parameters",
                               std::string(who) + " needs a " + std::string(typeName(n.type)) + " parameter \"" + std::string(n.name) + "\"");
    if (c.parameters()[static_cast<std::size_t>(i)].type != n.type)
      throw engine::AssetError(file, "parameters[" + std::to_string(i) + "].type",
                               "\"" + std::string(n.name) + "\" must be a " + std::string(typeName(n.type)));
  }
}

void checkFighter(const engine::AnimController& c, const std::string& file) {
  checkParameters(c, file, kParameters, "the fighter");
  for (std::string_view s : kStates)
    if (c.findState(s) < 0)
      throw engine::AssetError(file, "states", "the fighter needs a state named \"" + std::string(s) + "\"");
  if (c.states()[static_cast<std::size_t>(c.defaultState())].name != "Locomotion")
    throw engine::AssetError(file, "defaultState", "the fighter must start in \"Locomotion\"");
}

}  // namespace

FighterContent::FighterContent(const std::string& assetsDir)
    : FighterContent(assetsDir, assetsDir + "/fighter", kFighterController) {}

FighterContent::FighterContent(const std::string& assetsDir, const std::string& fighterDir, const std::string& controller)
    : anims_(std::make_unique<engine::AnimLibrary>(fighterMessageTables())) {
  const std::string gameDir = assetsDir + "/fighter";
  anims_->loadFolder(assetsDir + "/anim");
  anims_->loadFolder(gameDir);
  // The two are equal when the one-argument constructor delegated here; the folder has then been
  // loaded already.
  if (fighterDir != gameDir) anims_->loadFolder(fighterDir);
  skeleton_ = anims_->skeleton(kSkeleton);
  if (!skeleton_) throw engine::AssetError(assetsDir + "/anim/humanoid.skeleton.json", "", "missing: the fighters need this skeleton");
  fighter_ = &required(*anims_, fighterDir, controller.c_str());
  // Taken from gameDir even when fighterDir differs; only its presence is tested here, not its
  // parameters.
  body_ = &required(*anims_, gameDir, kBodyController);
  checkFighter(*fighter_, fighterDir + "/" + controller + ".controller.json");
  const std::string spectatorDir = assetsDir + "/spectator";
  // Loaded after checkFighter, so a fault in the fighter controller is reported before the
  // spectator files are read.
  anims_->loadFolder(spectatorDir);
  spectator_ = &required(*anims_, spectatorDir, kSpectatorController, "every spectator's animator");
  checkParameters(*spectator_, spectatorDir + "/spectator.controller.json", kSpectatorParameters, "the spectator");
  addArenaSounds(sounds_);
}

FighterContent::~FighterContent() = default;

// Static, so the constructor can call it in its initializer list while the members are still being
// made. The pointers refer to static tables, so the returned vector may outlive the content.
std::vector<const engine::MessageTable*> FighterContent::fighterMessageTables() {
  return {&HitReaction::kMessages, &AudioControl::kMessages, &AIControlInput::kMessages, &BlowTally::kMessages};
}

}  // namespace game
