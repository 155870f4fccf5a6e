/*
 * Turns the command line into an Options value, and that into the settings a game starts with. One
 * table, kOptions, drives both parse and usage, so a row added there is accepted and listed in the
 * help alike. parse finds the row for each option, lets the row's function check and store the
 * value, and refuses combinations that do not go together once the whole line is read. Errors
 * leave as std::invalid_argument, so a caller does not get a half-filled Options.
 */
#include "app/Options.h"

#include <charconv>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/BuildInfo.h"
#include "app/WindowRunner.h"
#include "game/Game.h"

namespace {

// Reads text as a decimal number from lo to hi, both included. option is used only to name the
// culprit in the message.
template <class T>
T wholeNumber(std::string_view option, std::string_view text, T lo, T hi) {
  T v{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // "12x" stops short of the end and "-5" is refused for its sign, so both are reported as not a
  // whole number. The empty test must come before text.front(), which needs at least one
  // character. A number too big for T gets past this check, since from_chars still reads all its
  // digits, and is left to the range check below.
  if (text.empty() || ec == std::errc::invalid_argument || ptr != end || text.front() == '-' || text.front() == '+')
    throw std::invalid_argument(std::string(option) + " needs a whole number, not \"" + std::string(text) + "\"");
  // On overflow from_chars leaves v at 0, which may itself lie within the range, so ec is tested
  // as well: --seed 18446744073709551616, one more than the largest allowed, would otherwise be
  // taken as seed 0.
  if (ec == std::errc::result_out_of_range || v < lo || v > hi)
    throw std::invalid_argument(std::string(option) + " " + std::string(text) + " is out of range (" + std::to_string(lo) +
                                " to " + std::to_string(hi) + ")");
  return v;
}

struct OptionDef {
  std::string_view name;
  bool takesValue;
  std::string_view argument;  // for the usage
  std::string_view help;
  // Checks the value and stores it, throwing std::invalid_argument when it will not do. option is
  // the name to quote in messages; value is empty for a switch.
  std::function<void(Options&, std::string_view option, std::string_view value)> apply;
};

// The rows appear in the usage in this order. Names include their dashes and must be unique,
// because the lookup in parse keeps the last row that matches.
const OptionDef kOptions[] = {
    {"--help", false, "", "print this help and exit", [](Options& o, auto, auto) { o.help = true; }},
    {"--version", false, "", "print the version and build, and exit", [](Options& o, auto, auto) { o.version = true; }},
    {"--headless", false, "", "run without a window or sound device", [](Options& o, auto, auto) { o.headless = true; }},
    {"--watch", false, "",
     "two computer fighters box until one is knocked out; with --headless, one JSON line per fight on stdout",
     [](Options& o, auto, auto) { o.watch = true; }},
    {"--autoplay", false, "",
     "walk the whole game as a player would (consent, menu, fight, Home); one JSON line per fight on stdout",
     [](Options& o, auto, auto) { o.autoplay = true; }},
    {"--monkey", true, "N",
     "with --headless: N random input events (keys, pad, touches, clicks, focus, sizes) over every screen, checking "
     "progress; one JSON line at the end",
     [](Options& o, std::string_view opt, std::string_view v) {
       // The lower bound of 1 keeps 0 free to mean that no monkey run was asked for, which parse
       // tests with monkey > 0.
       o.monkey = wholeNumber<int64_t>(opt, v, 1, Options::kMaxMonkeyEvents);
     }},
    {"--scene", true, "NAME|N", "start at this scene: consent (0), mainMenue (1) or GamePlay (2)",
     [](Options& o, std::string_view opt, std::string_view v) {
       o.scene = game::Game::sceneIndex(v);
       if (!o.scene)
         throw std::invalid_argument(std::string(opt) + " needs consent, mainMenue, GamePlay or 0 to 2, not \"" +
                                     std::string(v) + "\"");
     }},
    {"--seed", true, "N", "random seed, a whole number (default: from the clock; printed on stderr)",
     [](Options& o, std::string_view opt, std::string_view v) {
       o.seed = wholeNumber<uint64_t>(opt, v, 0, UINT64_MAX);
     }},
    {"--fights", true, "K", "fights to watch or autoplay, 1 to 100000 (default 1; in the window, watched one after another)",
     [](Options& o, std::string_view opt, std::string_view v) { o.fights = wholeNumber<int>(opt, v, 1, Options::kMaxFights); }},
    {"--data-dir", true, "DIR", "where progress is saved (default: $XDG_DATA_HOME/ringside or ~/.local/share/ringside)",
     [](Options& o, std::string_view opt, std::string_view v) {
       // An empty value can arrive as "--data-dir=". It is refused because an empty dataDir
       // already means that no folder was given; the file options below do the same.
       if (v.empty()) throw std::invalid_argument(std::string(opt) + " needs a folder");
       o.dataDir = std::string(v);
     }},
    {"--touch", false, "", "play with the on-screen joystick and buttons (mouse or touch), whatever the settings say",
     [](Options& o, auto, auto) { o.touch = true; }},
    {"--fullscreen", false, "", "start in desktop full screen (F11 or Alt+Enter switch it)",
     [](Options& o, auto, auto) { o.fullscreen = true; }},
    {"--size", true, "WxH", "window size in pixels, 320x180 to 7680x4320 (default 1280x720)",
     [](Options& o, std::string_view opt, std::string_view v) {
       auto size = parseWindowSize(v);
       if (!size)
         throw std::invalid_argument(std::string(opt) + " needs WxH within 320x180 to 7680x4320, not \"" + std::string(v) +
                                     "\"");
       o.size = *size;
       // Kept apart from size because --size 1280x720 equals the default, so the size alone cannot
       // tell whether the player asked for it.
       o.sizeGiven = true;
     }},
    {"--screenshot", true, "FILE", "write the frame given by --frames (default 1) as a PNG and exit",
     [](Options& o, std::string_view opt, std::string_view v) {
       if (v.empty()) throw std::invalid_argument(std::string(opt) + " needs a file name");
       o.screenshot = std::string(v);
     }},
    {"--frames", true, "N", "run N frames, 1 to 10000000, then exit (with --screenshot: the frame to write)",
     [](Options& o, std::string_view opt, std::string_view v) { o.frames = wholeNumber<int>(opt, v, 1, 10000000); }},
    {"--fixed-step", false, "",
     "in the window, step the game 1/60 s a frame as fast as frames are drawn, whatever the clock says",
     [](Options& o, auto, auto) { o.fixedStep = true; }},
    {"--quality", true, "LEVEL",
     "graphics quality: full (default), low (no shadows, a still crowd, the scene at half size scaled up), or "
     "auto (chosen by timing a few frames at the start)",
     [](Options& o, std::string_view opt, std::string_view v) {
       if (v != "full" && v != "low" && v != "auto")
         throw std::invalid_argument(std::string(opt) + " needs full, low or auto, not \"" + std::string(v) + "\"");
       o.quality = std::string(v);
     }},
    {"--report-first-frame", false, "", "print the steady clock's reading, in seconds, when the first frame (a loading screen, perhaps) and the first frame of the game's scene are presented",
     [](Options& o, auto, auto) { o.reportFirstFrame = true; }},
    {"--record", true, "FILE", "record the run as a replay: its settings and every frame's input, written at its end",
     [](Options& o, std::string_view opt, std::string_view v) {
       if (v.empty()) throw std::invalid_argument(std::string(opt) + " needs a file name");
       o.record = std::string(v);
     }},
    {"--replay", true, "FILE",
     "play a recorded run back (with --headless: as fast as it goes), checking its state every second of game time",
     [](Options& o, std::string_view opt, std::string_view v) {
       if (v.empty()) throw std::invalid_argument(std::string(opt) + " needs a file name");
       o.replay = std::string(v);
     }},
};

}  // namespace

Options Options::parse(std::span<const std::string_view> args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Splits at the first '=' only, so "--data-dir=a=b" gives the name --data-dir and the value
    // a=b. An argument without leading dashes stays whole and then matches no row.
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const OptionDef* def = nullptr;
    for (const OptionDef& s : kOptions)
      if (s.name == name) def = &s;
    if (!def) throw std::invalid_argument("unknown option \"" + std::string(arg) + "\"");
    if (!def->takesValue) {
      if (inlineValue) throw std::invalid_argument(std::string(name) + " takes no value");
      def->apply(o, name, {});
      continue;
    }
    // Without '=', the next argument is the value, taken as it stands even if it begins with
    // dashes; moving i on keeps it from being read as an option too. "--record=" does have a
    // value, an empty one, so it does not reach for the next argument.
    if (!inlineValue) {
      if (i + 1 >= args.size()) throw std::invalid_argument(std::string(name) + " needs a value");
      inlineValue = args[++i];
    }
    def->apply(o, name, *inlineValue);
  }
  // The combinations are checked after the loop, so the order of the options makes no difference.
  // When an option is repeated, the last value has replaced the earlier ones by now.
  if (o.watch && o.autoplay) throw std::invalid_argument("--watch and --autoplay are two modes; choose one");
  if (o.monkey > 0) {
    if (o.watch || o.autoplay) throw std::invalid_argument("--monkey is a mode of its own; leave out --watch and --autoplay");
    // This asks whether a scene was given, not which one, so --scene 0 is refused as well.
    if (o.scene) throw std::invalid_argument("--monkey starts at the consent screen; leave out --scene");
    if (!o.headless) throw std::invalid_argument("--monkey runs headless; add --headless");
    if (!o.record.empty()) throw std::invalid_argument("--monkey records nothing; leave out --record");
  }
  if (o.watch && o.scene) throw std::invalid_argument("--watch runs the fight scene alone; leave out --scene");
  if (!o.replay.empty()) {
    // fights is compared with its default, so --fights 1 passes unnoticed, while --seed 0 is
    // caught because seed is optional. Options on how the run is shown, such as --size, --frames
    // and --quality, stay allowed with a replay.
    const bool setsUp = o.watch || o.autoplay || o.monkey > 0 || o.scene || o.seed || o.fights != 1 || o.touch ||
                        !o.record.empty() || !o.dataDir.empty();
    if (setsUp)
      throw std::invalid_argument(
          "--replay plays the run its file describes; leave out --watch, --autoplay, --monkey, --scene, --seed, "
          "--fights, --touch, --data-dir and --record");
  }
  // The limit is for headless watching alone; in the window, --record goes with several watched
  // fights.
  if (!o.record.empty() && o.headless && o.watch && o.fights != 1)
    throw std::invalid_argument("--record keeps one headless watched fight; leave out --fights");
  return o;
}

// The seed is a parameter because the option may be absent and the caller then picks one. Choices
// about the window, such as size and quality, are not passed on here; the code that runs the
// window reads them from Options.
game::GameOptions Options::gameOptions(uint64_t seed) const {
  game::GameOptions play;
  play.touch = touch;
  play.watch = watch;
  play.autoplay = autoplay;
  play.seed = seed;
  play.fights = fights;
  play.dataDir = dataDir;
  play.firstScene = scene.value_or(0);
  play.record = record;
  play.build = versionLine();
  play.monkeyEvents = monkey;
  return play;
}

std::string Options::usage() {
  std::string u = "usage: ringside [options]\n\n";
  for (const OptionDef& s : kOptions) {
    std::string left("  ");
    left.append(s.name);
    if (!s.argument.empty()) left.append(" ").append(s.argument);
    // Pads the left column to 18 characters, or to two more than its text if that is longer: "
    // --help" grows from 8 to 18, "  --screenshot FILE" from 19 to 21. Taking the larger keeps
    // resize from cutting a long name.
    left.resize(std::max<std::size_t>(left.size() + 2, 18), ' ');
    u.append(left).append(s.help).append("\n");
  }
  u += "\nPlay:                         ringside [--touch] [--data-dir DIR]\n"
       "Watch a fight in the window:  ringside --watch [--seed N]\n"
       "Watch fights without one:     ringside --headless --watch [--seed N] [--fights K]\n"
       "Walk the whole game:          ringside [--headless] --autoplay [--fights K] [--data-dir DIR]\n"
       "Random input on every screen: ringside --headless --monkey N [--seed N] [--data-dir DIR]\n"
       "Record a run, play it back:   ringside [--headless --watch] --record FILE; ringside [--headless] --replay FILE\n"
       "Picture of a screen:          ringside --scene mainMenue --screenshot menu.png --frames 300\n"
       "Menus: arrows and Return (or a pad's D-pad and A) or the mouse; Escape goes back.\n"
       "Fight: arrows or WASD move, J punch, K kick, L block, Space dodge, Escape pause, F11 full screen.\n";
  return u;
}
