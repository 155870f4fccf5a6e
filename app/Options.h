#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "game/Game.h"

// The ringside command line. Options may be written "--name value" or "--name=value".
//
//   --help            print the usage and stop
//   --version         print the version and how the program was built, and stop
//   --headless        run without a window or sound device
//   --watch           two computer fighters box until one is knocked out
//   --autoplay        the whole game walked by injected input, one JSON line per fight
//   --monkey N        headless: N random input events over every screen, one JSON line at the end
//   --scene NAME|N    the scene to start at: consent (0), mainMenue (1), GamePlay (2)
//   --seed N          the random seed, a whole number in [0, 2^64 - 1] (default: from the clock)
//   --fights K        how many fights watch mode or autoplay runs, a whole number in [1, 100000] (default 1)
//   --data-dir DIR    where progress is saved
//   --touch           the touch control scheme (on-screen joystick and buttons)
//   --fullscreen      start in desktop full screen
//   --size WxH        window size, 320x180 to 7680x4320
//   --screenshot FILE write the frame given by --frames as a PNG and exit
//   --frames N        frames to run before exiting
//   --fixed-step      the window steps 1/60 s a frame, unthrottled (soak and speed runs)
//   --report-first-frame  print the steady clock at the first presented frame
//   --quality LEVEL   graphics quality: full, low, or auto (measured at the start)
//   --record FILE     record the run (its settings and every frame's input) as a replay
//   --replay FILE     play a recorded run back, checking it stays as recorded
class Options {
 public:
  static constexpr int kMaxFights = 100000;
  static constexpr int64_t kMaxMonkeyEvents = 1000000000;

  bool help = false;
  bool version = false;
  bool headless = false;
  bool watch = false;
  bool autoplay = false;
  int64_t monkey = 0;           // random input events; 0 = none
  std::optional<int> scene;     // build index to start at; none = the consent screen
  std::optional<uint64_t> seed;
  int fights = 1;
  std::string dataDir;          // "" = the user's data folder
  bool touch = false;           // the touch control scheme
  bool fullscreen = false;
  glm::ivec2 size{1280, 720};   // window size
  bool sizeGiven = false;       // --size was given (it holds over the settings' size at start)
  std::string screenshot;       // "" = none
  int frames = 0;               // 0 = until the window closes
  bool fixedStep = false;       // window: 1/60 s a frame, no vsync, no waiting
  bool reportFirstFrame = false;  // print when the first frame is presented (start benchmarks)
  std::string quality;          // "full", "low" or "auto"; "" = not given (full)
  std::string record;           // "" = none
  std::string replay;           // "" = none

  // Reads the arguments after the program name. Throws std::invalid_argument saying which
  // argument is wrong and why: an unknown option, a missing value, a value that is not a whole
  // number in range, a value given to a switch, a scene the game does not have, or modes that
  // do not go together (--watch with --autoplay or --scene; --monkey with either, with --scene,
  // or without --headless; --replay with any option that sets up a run, which the file does;
  // --record of more than one headless watched fight).
  static Options parse(std::span<const std::string_view> args);
  // What the game is asked to play, with seed as its seed.
  game::GameOptions gameOptions(uint64_t seed) const;
  // The usage text, one option a line, ending with a newline.
  static std::string usage();
};
