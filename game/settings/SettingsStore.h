#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"
#include "game/settings/GameSettings.h"

namespace game {

// The player's settings, kept in folder/settings.json beside the saved progress (which keeps
// only its own keys). The file:
//   {"version": 1,
//    "audio": {"music": 1, "musicMuted": false, "effects": 1, "effectsMuted": false, "ui": 1, "uiMuted": false},
//    "display": {"fullscreen": false, "width": 1280, "height": 720, "vsync": true, "graphicsQuality": "auto"},
//    "play": {"controls": "keyboard", "blockToggle": false, "koSlowMotion": true},
//    "comfort": {"cameraShake": true, "hitFlashes": true, "largeHudText": false},
//    "remaps": {"Punch": {"keys": ["P"], "pad": ["Pad.Y"]}}}
// Every section and field may be left out (its default is used). Saving writes through a
// temporary file renamed over the old one, as the progress does.
//
// Bad input: a file that is not JSON, not such an object, of no or an unknown older version,
// or written by a newer version of the game, is moved aside to "settings.json.corrupt-<n>",
// reported once through report with its path and the reason, and the defaults are used (a file
// that cannot be moved aside is left as it is, and the settings are kept in memory only). A
// field of the wrong kind or out of range (a volume outside [0, 1], a size outside the
// window's limits, an unknown quality or control scheme, an unknown remap slot, a control of
// the wrong device or one that another slot already uses) is put back to its default with one
// report line naming it; the file is written again, corrected, at the next save.
class SettingsStore {
 public:
  using Report = std::function<void(const std::string&)>;
  static constexpr int kVersion = 1;
  static constexpr const char* kFileName = "settings.json";

  // Defaults in memory, with no file (save() does nothing).
  SettingsStore() = default;
  // Loads folder/settings.json now (see above); a missing file gives the defaults. The folder
  // is made at the first save. defaults are the bindings file's table, which remaps are
  // checked against; report hears what was wrong with the file.
  void open(std::string folder, const engine::InputBindings& defaults, Report report = {});
  const std::string& path() const { return path_; }

  const GameSettings& settings() const { return settings_; }
  // Replaces the settings; marks the store changed when they differ.
  void set(const GameSettings& settings);

  bool dirty() const { return dirty_; }
  // Writes the file now; false when that failed (reported once until a save works).
  bool save();
  void saveIfDirty() {
    if (dirty_) save();
  }

  // Parses a file's text into settings (starting from the defaults), remaps checked against
  // the bindings table defaults: returns why the whole file is unusable, or "" when it could
  // be read, with each corrected field's line added to fixes.
  static std::string parse(const std::string& text, const engine::InputBindings& defaults, GameSettings& settings,
                           std::vector<std::string>& fixes);
  // The file's text for settings.
  static std::string toText(const GameSettings& settings);

 private:
  std::string folder_;
  std::string path_;
  Report report_;
  GameSettings settings_;
  bool dirty_ = false;
  bool memoryOnly_ = false;
  bool writeFailureReported_ = false;
};

}  // namespace game
