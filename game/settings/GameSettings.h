#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/match/PlaySettings.h"

namespace game {

// Everything the player sets on the settings screen, kept in its own file beside the saved
// progress (SettingsStore). The defaults are the game as it plays with no settings file.
struct GameSettings {
  // One of the mixer's buses: volume in [0, 1]; a muted bus plays at 0 and keeps its volume
  // for when it is unmuted.
  struct Bus {
    float volume = 1.0f;
    bool muted = false;
    bool operator==(const Bus&) const = default;
  };
  Bus music;
  Bus effects;
  Bus ui;

  // The window. Its size is in screen points, within kMinWidth x kMinHeight to kMaxWidth x
  // kMaxHeight; the program may hold a command line's size or full screen over these.
  static constexpr int kMinWidth = 320, kMinHeight = 180, kMaxWidth = 7680, kMaxHeight = 4320;
  bool fullscreen = false;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool vsync = true;
  // "auto" (the renderer picks), "full" or "low".
  std::string graphicsQuality = "auto";

  // What changes a fight: the control scheme, block as hold or toggle, the knock-out's slow
  // motion. The bindings below change it too.
  PlaySettings play;

  // Presentation only: turning these off changes no fight.
  bool cameraShake = true;
  bool hitFlashes = true;
  bool largeHudText = false;

  // Remapped controls by slot ("Punch", "Left", "Back", ... as ControlSlot::all() lists them) and
  // device: the slot's controls of that device in place of the defaults. A slot left out keeps
  // its defaults.
  struct Remap {
    std::vector<std::string> keys;  // keyboard keys ("P"); empty: the defaults
    std::vector<std::string> pad;   // pad buttons ("Pad.Y"); empty: the defaults
    bool operator==(const Remap&) const = default;
  };
  std::map<std::string, Remap, std::less<>> remaps;

  bool operator==(const GameSettings&) const = default;
};

}  // namespace game
