/*
 * Turns a replay into lines of text and back, and refuses text that is cut short or malformed
 * instead of playing part of it. text() joins the header, the frames with their checks, and the
 * end line; Reader walks the same layout once from top to bottom and fills one ReplayFile as it
 * goes. A frame's time step is written only when it changes, so a frame line can depend on the
 * ones before it. The writing functions and Reader have to change together, with kLayoutVersion
 * telling files of another layout apart.
 */
#include "game/watch/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "game/watch/ExactText.h"
#include "game/watch/ReplayError.h"

namespace game {

namespace {

const char* modeName(ReplayMode m) {
  switch (m) {
    case ReplayMode::Watch: return "watch";
    case ReplayMode::Autoplay: return "autoplay";
    case ReplayMode::Game: break;
  }
  return "game";
}

// The build line is free text to its end; only a line break could break it.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// A 64-bit value needs at most 16 digits in base 16, so the buffer is large enough and ec needs no
// test. Nothing is padded: 255 becomes "ff".
std::string hex64(uint64_t v) {
  char buf[17];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
  return std::string(buf, end);
}

// Gives one input event as a single word whose first character tells its kind: a key press is
// "+NAME", and pointer 3 going down is "pd3,X,Y". Reader splits lines at spaces and an analog
// event at its first '=', which is why names go through escapeToken.
std::string eventToken(const engine::InputEvent& e) {
  using Kind = engine::InputEvent::Kind;
  std::string t;
  switch (e.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      t = e.kind == Kind::KeyDown ? '+' : '-';
      t += escapeToken(e.name);
      return t;
    case Kind::Analog:
      t = '~';
      t += escapeToken(e.name);
      t += '=';
      t += exactText(e.value);
      return t;
    case Kind::ReleaseAll: return "!";
    case Kind::Pointer: break;
  }
  using Type = engine::PointerEvent::Type;
  t = 'p';
  t += e.pointer.type == Type::Down ? 'd' : e.pointer.type == Type::Move ? 'm' : 'u';
  t += std::to_string(e.pointer.id);
  t += ',';
  t += exactText(e.pointer.position.x);
  t += ',';
  t += exactText(e.pointer.position.y);
  return t;
}

// Reads a replay line by line; every complaint names the file and the line.
class Reader {
 public:
  Reader(std::string_view text, std::string_view file) : text_(text), file_(file) {}

  ReplayFile read() {
    readHeader();
    readBody();
    // The result is moved out, so a Reader is good for one read.
    return std::move(out_);
  }

 private:
  std::string_view text_;
  std::string file_;
  std::size_t at_ = 0;
  // Number of the line last read, from 1; 0 until next has found one.
  int line_ = 0;
  ReplayFile out_;

  [[noreturn]] void fail(const std::string& why) const {
    throw ReplayError(file_ + ": line " + std::to_string(line_) + ": " + why);
  }

  // The next line without its newline; false at the end of the text.
  bool next(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) {
      // A last line without its newline was cut short while being written.
      ++line_;
      fail("the file ends in the middle of a line; it was cut short");
    }
    line = text_.substr(at_, end - at_);
    // Steps past the newline, so after a complete last line at_ equals the size and the following
    // call returns false.
    at_ = end + 1;
    ++line_;
    return true;
  }

  // Splits at spaces and drops empty pieces, so doubled spaces do no harm and an empty line gives
  // no words. The words are views into the replay's text, not copies.
  static std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> w;
    std::size_t i = 0;
    while (i < line.size()) {
      std::size_t j = line.find(' ', i);
      if (j == std::string_view::npos) j = line.size();
      if (j > i) w.push_back(line.substr(i, j - i));
      i = j + 1;
    }
    return w;
  }

  template <class T>
  T whole(std::string_view t, T lo, T hi, const char* what) const {
    T v{};
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops at the first character that does not fit, so ptr has to reach the end too:
    // "12x" parses as 12 and is refused here. A number too large for T fails through ec.
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || v < lo || v > hi)
      fail(std::string(what) + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
           ", not \"" + std::string(t) + "\"");
    return v;
  }

  float real(std::string_view t, const char* what) const {
    auto v = parseFloat(t);
    if (!v) fail(std::string(what) + " needs a real number, not \"" + std::string(t) + "\"");
    return *v;
  }

  std::string unescaped(std::string_view t, const char* what) const {
    auto v = unescapeToken(t);
    if (!v) fail(std::string(what) + " \"" + std::string(t) + "\" has a broken %XX escape");
    return *v;
  }

  bool flag(std::string_view t, const char* what) const { return whole<int>(t, 0, 1, what) == 1; }

  void readFirstLines() {
    std::string_view line;
    // An empty text is reported without a line number, as no line has been read.
    if (!next(line)) throw ReplayError(file_ + ": is empty; a replay starts with \"ringside-replay\"");
    auto w = words(line);
    if (w.size() != 2 || w[0] != "ringside-replay")
      fail("not a replay: it should start with \"ringside-replay " + std::to_string(ReplayFile::kLayoutVersion) + "\"");
    // The layout is settled before anything else is read, because the form of all later lines
    // depends on it.
    if (whole<int>(w[1], 0, 1000000, "ringside-replay") != ReplayFile::kLayoutVersion)
      fail("written in replay layout " + std::string(w[1]) + "; this build reads layout " +
           std::to_string(ReplayFile::kLayoutVersion));
    // The order matters: next sets line, words refills w from it, and the size test makes w[0]
    // valid to read.
    if (!next(line) || (w = words(line)).size() != 2 || w[0] != "simulation")
      fail("the second line should be \"simulation N\"");
    const int sim = whole<int>(w[1], 0, 1000000, "simulation");
    if (sim != ReplayHeader::kSimulationVersion)
      fail("recorded by simulation version " + std::to_string(sim) + "; this build plays version " +
           std::to_string(ReplayHeader::kSimulationVersion) + ", where the same input can play out differently; "
           "record it again with this build");
    out_.header.simulation = sim;
  }

  // After the first two lines the header may come in any order, up to the line "frames". The int
  // and real lines may repeat with different keys and are gathered in progress; any other key may
  // come once and goes to headerValue.
  void readHeader() {
    readFirstLines();
    ReplayHeader& h = out_.header;
    std::vector<std::string> seen;
    std::string_view line;
    for (;;) {
      if (!next(line)) fail("the file ends in its header (no \"frames\" line); it was cut short");
      if (line == "frames") break;
      const std::size_t space = line.find(' ');
      const std::string key(line.substr(0, space));
      // Without a space, find gives npos and key is the whole line. The test is needed because
      // npos + 1 wraps to 0, which would make rest the whole line as well.
      const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
      auto w = words(rest);
      if (key == "int" || key == "real") {
        if (w.size() != 2) fail(key + " needs a key and a value");
        ReplayHeader::Saved s;
        s.key = unescaped(w[0], "the key");
        s.isReal = key == "real";
        if (s.isReal)
          s.realValue = real(w[1], "real");
        else
          s.intValue = whole<int32_t>(w[1], INT32_MIN, INT32_MAX, "int");
        // Both kinds share one list, so a key given once as int and once as real is also a
        // duplicate.
        for (const auto& p : h.progress)
          if (p.key == s.key) fail("the saved value \"" + s.key + "\" is given twice");
        h.progress.push_back(std::move(s));
        continue;
      }
      for (const std::string& k : seen)
        if (k == key) fail("\"" + key + "\" is given twice");
      seen.push_back(key);
      headerValue(h, key, rest, w);
    }
    // "start" is not required here, since headerText writes it only when the header has one.
    for (const char* needed : {"build", "mode", "seed", "fight", "fights", "scene", "controls", "blockToggle",
                               "koSlowMotion", "watchAgain", "bindings"}) {
      bool found = false;
      for (const std::string& k : seen) found = found || k == needed;
      if (!found) fail("the header has no \"" + std::string(needed) + "\" line");
    }
  }

  // Stores one header line in h. The bindings, build and start lines take rest as it stands,
  // spaces included, so they have to be handled before the test for a single word. A key that
  // matches no branch is refused.
  void headerValue(ReplayHeader& h, const std::string& key, std::string_view rest,
                   const std::vector<std::string_view>& w) {
    if (key == "bindings") {
      try {
        h.bindings = engine::InputBindings::fromJson(rest, file_ + ": line " + std::to_string(line_) + ": bindings");
      } catch (const std::runtime_error& e) {
        // The file and line were already handed to fromJson for its messages, so the text is
        // passed on without fail, which would add them again.
        throw ReplayError(e.what());
      }
      return;
    }
    if (key == "build") {
      h.build = std::string(rest);
      return;
    }
    if (key == "start") {
      try {
        h.start = FightStart::parse(rest);
      } catch (const std::runtime_error& e) {
        fail(e.what());
      }
      return;
    }
    if (w.size() != 1) fail("\"" + key + "\" needs one value");
    if (key == "mode") {
      if (w[0] == "game") h.mode = ReplayMode::Game;
      else if (w[0] == "watch") h.mode = ReplayMode::Watch;
      else if (w[0] == "autoplay") h.mode = ReplayMode::Autoplay;
      else fail("mode needs game, watch or autoplay, not \"" + std::string(w[0]) + "\"");
    } else if (key == "seed") {
      h.seed = whole<uint64_t>(w[0], 0, UINT64_MAX, "seed");
    } else if (key == "fight") {
      h.fight = whole<int>(w[0], 1, 100000, "fight");
    } else if (key == "fights") {
      h.fights = whole<int>(w[0], 1, 100000, "fights");
    } else if (key == "scene") {
      h.firstScene = whole<int>(w[0], 0, 2, "scene");
    } else if (key == "controls") {
      if (w[0] != "keyboard" && w[0] != "touch") fail("controls needs keyboard or touch");
      h.play.controls = w[0] == "touch" ? ControlSetUp::Mobile : ControlSetUp::Keyboard;
    } else if (key == "blockToggle") {
      h.play.blockToggle = flag(w[0], "blockToggle");
    } else if (key == "koSlowMotion") {
      h.play.koSlowMotion = flag(w[0], "koSlowMotion");
    } else if (key == "watchAgain") {
      h.watchAgain = flag(w[0], "watchAgain");
    } else {
      fail("unknown header line \"" + key + "\"");
    }
  }

  // Reads back what eventToken writes. t comes from words and so is never empty, which makes t[0]
  // valid.
  engine::InputEvent event(std::string_view t) const {
    using Kind = engine::InputEvent::Kind;
    engine::InputEvent e;
    if (t == "!") {
      e.kind = Kind::ReleaseAll;
    } else if (t[0] == '+' || t[0] == '-') {
      e.kind = t[0] == '+' ? Kind::KeyDown : Kind::KeyUp;
      e.name = unescaped(t.substr(1), "the key");
    } else if (t[0] == '~') {
      const std::size_t eq = t.find('=');
      if (eq == std::string_view::npos) fail("the analog event \"" + std::string(t) + "\" has no value");
      e.kind = Kind::Analog;
      // In "~x=0.5" eq is 2, so the name is the one character at 1 and the value starts at 3.
      e.name = unescaped(t.substr(1, eq - 1), "the analog source");
      e.value = real(t.substr(eq + 1), "an analog event");
      // The range is tested in its negated form so that NaN, which fails both comparisons, is
      // refused too.
      if (!(e.value >= -1.0f && e.value <= 1.0f)) fail("an analog value lies in [-1, 1]");
    } else if (t[0] == 'p' && t.size() > 2) {
      e.kind = Kind::Pointer;
      // fail does not return; the Down after the comma only gives the last branch the same type as
      // the others.
      e.pointer.type = t[1] == 'd'   ? engine::PointerEvent::Type::Down
                       : t[1] == 'm' ? engine::PointerEvent::Type::Move
                       : t[1] == 'u' ? engine::PointerEvent::Type::Up
                                     : (fail("a pointer event is pd, pm or pu"), engine::PointerEvent::Type::Down);
      const std::string_view body = t.substr(2);
      // c2 is npos when either comma is missing, so one test covers both. For "pd3,10,20" body is
      // "3,10,20", c1 is 1 and c2 is 4, which gives id 3, x 10 and y 20.
      const std::size_t c1 = body.find(','), c2 = c1 == std::string_view::npos ? c1 : body.find(',', c1 + 1);
      if (c2 == std::string_view::npos) fail("a pointer event needs ID,X,Y");
      e.pointer.id = whole<int>(body.substr(0, c1), INT32_MIN, INT32_MAX, "a pointer id");
      e.pointer.position = {real(body.substr(c1 + 1, c2 - c1 - 1), "a pointer x"), real(body.substr(c2 + 1), "a pointer y")};
    } else {
      fail("\"" + std::string(t) + "\" is no input event");
    }
    return e;
  }

  void frame(const std::vector<std::string_view>& w) {
    ReplayFrame f;
    // Tells whether the frame has a time step, its own or one carried over. frameLine leaves out
    // dt while it stays the same, so after a first frame with dt=0.5 a second without dt also gets
    // 0.5.
    bool stepped = !out_.frames.empty();
    if (stepped) f.seconds = out_.frames.back().seconds;
    for (std::size_t i = 1; i < w.size(); ++i) {
      const std::string_view t = w[i];
      if (t.starts_with("dt=")) {
        // A frame is ticked with what the world took: a finite step, 0 or more.
        f.seconds = real(t.substr(3), "dt");
        // NaN fails the comparison and infinity fails isfinite; -0 passes, since it compares equal
        // to 0.
        if (!(f.seconds >= 0.0f && std::isfinite(f.seconds))) fail("dt needs a finite number of seconds, 0 or more");
        stepped = true;
      } else if (t.starts_with("screen=")) {
        const std::size_t comma = t.find(',');
        if (comma == std::string_view::npos) fail("screen needs W,H");
        // The prefix is 7 characters long: in "screen=640,360" the comma is at 10, so the width is
        // the 3 characters from 7.
        f.screen = glm::vec2(real(t.substr(7, comma - 7), "screen"), real(t.substr(comma + 1), "screen"));
      } else if (t.starts_with("focus=")) {
        f.focused = flag(t.substr(6), "focus");
      } else if (t[0] == '#') {
        uint32_t h = 0;
        auto [ptr, ec] = std::from_chars(t.data() + 1, t.data() + t.size(), h, 16);
        // A bare "#" fails on its size, and a value of more than 32 bits fails through ec.
        if (t.size() < 2 || ec != std::errc() || ptr != t.data() + t.size()) fail("a frame's hash is #HEX (32 bits)");
        f.hash = h;
      } else {
        // A word with none of the prefixes above has to be an input event. Events keep their order
        // on the line.
        f.events.push_back(event(t));
      }
    }
    if (!stepped) fail("the first frame needs its time step (dt=)");
    out_.frames.push_back(std::move(f));
  }

  void check(const std::vector<std::string_view>& w) {
    // Three words are enough, because checkLine writes a check without values that way.
    if (w.size() < 3) fail("a check needs its frame, its hash and its values");
    StateCheck c;
    c.frame = whole<uint64_t>(w[1], 1, UINT64_MAX, "a check's frame");
    // Frames count from 1 and the frame is already in out_.frames, so a check after the third
    // frame line has to say 3. A check ahead of the first frame cannot pass.
    if (c.frame != out_.frames.size()) fail("a check follows the frame it was taken at");
    if (!out_.checks.empty() && out_.checks.back().frame >= c.frame) fail("two checks of one frame");
    auto [ptr, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), c.hash, 16);
    if (ec != std::errc() || ptr != w[2].data() + w[2].size()) fail("a check's hash is hexadecimal");
    for (std::size_t i = 3; i < w.size(); ++i) {
      const std::size_t eq = w[i].find('=');
      if (eq == std::string_view::npos) fail("a check's value is NAME=VALUE");
      c.values.emplace_back(unescaped(w[i].substr(0, eq), "a name"), unescaped(w[i].substr(eq + 1), "a value"));
    }
    // The hash covers the unescaped names and values in the order of the line, so it has to be
    // computed after the loop.
    if (StateCheck::hashOf(c.values) != c.hash) fail("a check's hash does not match its values; the line was changed");
    out_.checks.push_back(std::move(c));
  }

  void readBody() {
    std::string_view line;
    for (;;) {
      if (!next(line))
        fail("the file ends after frame " + std::to_string(out_.frames.size()) + " without its end line; it was cut short");
      const auto w = words(line);
      if (w.empty()) fail("an empty line");
      if (w[0] == "f") {
        frame(w);
      } else if (w[0] == "c") {
        check(w);
      } else if (w[0] == "end") {
        end(w);
        // Reads once more to make sure that the text stops here; an extra line without its newline
        // makes next itself fail.
        if (next(line)) fail("nothing follows the end line");
        return;
      } else {
        std::string what(w[0]);
        what += "\" begins no frame, check or end line";
        fail("\"" + what);
      }
    }
  }

  void end(const std::vector<std::string_view>& w) {
    if (w.size() != 3 || !w[2].starts_with("show=")) fail("the end line is \"end FRAMES show=N\"");
    const uint64_t n = whole<uint64_t>(w[1], 0, UINT64_MAX, "end");
    // The count reveals whole frame lines lost from the middle, which next cannot notice.
    if (n != out_.frames.size())
      fail("the end line counts " + std::to_string(n) + " frames, the file holds " + std::to_string(out_.frames.size()));
    // The bound is raised to 1 for a replay without frames, so that show=1 is accepted there; with
    // 0 as the upper bound no value would be.
    out_.showFrom = whole<uint64_t>(w[2].substr(5), 1, std::max<uint64_t>(n, 1), "show");
  }
};

}  // namespace

// The first two lines and the closing "frames" have fixed places, which Reader relies on. A new
// kind of line needs a branch in headerValue, and an entry in readHeader's list if each replay
// must have it. The bindings' JSON has to stay on one line, as Reader takes it up to the newline.
std::string ReplayFile::headerText(const ReplayHeader& h) {
  std::ostringstream o;
  o << "ringside-replay " << kLayoutVersion << "\n"
    << "simulation " << h.simulation << "\n"
    << "build " << oneLine(h.build) << "\n"
    << "mode " << modeName(h.mode) << "\n"
    << "seed " << h.seed << "\n"
    << "fight " << h.fight << "\n"
    << "fights " << h.fights << "\n"
    << "scene " << h.firstScene << "\n"
    << "controls " << (h.play.controls == ControlSetUp::Mobile ? "touch" : "keyboard") << "\n"
    << "blockToggle " << (h.play.blockToggle ? 1 : 0) << "\n"
    << "koSlowMotion " << (h.play.koSlowMotion ? 1 : 0) << "\n"
    << "watchAgain " << (h.watchAgain ? 1 : 0) << "\n"
    << "bindings " << h.bindings.toJson() << "\n";
  if (h.start) o << "start " << h.start->text() << "\n";
  for (const ReplayHeader::Saved& s : h.progress) {
    if (s.isReal)
      o << "real " << escapeToken(s.key) << " " << exactText(s.realValue) << "\n";
    else
      o << "int " << escapeToken(s.key) << " " << s.intValue << "\n";
  }
  o << "frames\n";
  return o.str();
}

// previousSeconds has to be the step of the frame written just before, since Reader carries that
// one forward when dt is missing. NaN stands for no frame before and forces dt to be written.
std::string ReplayFile::frameLine(const ReplayFrame& f, float previousSeconds) {
  std::string line = "f";
  // Bits, not values, decide: a step of -0 after 0 is written again.
  if (std::isnan(previousSeconds) || exactText(f.seconds) != exactText(previousSeconds))
    line += " dt=" + exactText(f.seconds);
  if (f.screen) line += " screen=" + exactText(f.screen->x) + "," + exactText(f.screen->y);
  if (f.focused) line += std::string(" focus=") + (*f.focused ? "1" : "0");
  for (const engine::InputEvent& e : f.events) {
    line += ' ';
    line += eventToken(e);
  }
  if (f.hash) {
    line += " #";
    line += hex64(*f.hash);
  }
  line += '\n';
  return line;
}

std::string ReplayFile::checkLine(const StateCheck& c) {
  std::string line = "c " + std::to_string(c.frame) + " " + hex64(c.hash);
  for (const auto& [name, value] : c.values) {
    line += ' ';
    line += escapeToken(name);
    line += '=';
    line += escapeToken(value);
  }
  line += '\n';
  return line;
}

std::string ReplayFile::endLine(uint64_t frames, uint64_t showFrom) {
  return "end " + std::to_string(frames) + " show=" + std::to_string(showFrom) + "\n";
}

std::string ReplayFile::text() const {
  std::string t = headerText(header);
  // NaN makes the first frame write its dt, without which Reader refuses the file.
  float previous = std::nanf("");
  std::size_t check = 0;
  for (std::size_t n = 0; n < frames.size(); ++n) {
    t += frameLine(frames[n], previous);
    previous = frames[n].seconds;
    // checks has to be in frame order, counted from 1: a check whose frame has already gone by
    // would hold back itself and those after it.
    for (; check < checks.size() && checks[check].frame == n + 1; ++check) t += checkLine(checks[check]);
  }
  return t + endLine(frames.size(), showFrom);
}

// Reader keeps a view of text, so text has to live through the call; fileName is used only in
// messages.
ReplayFile ReplayFile::parse(std::string_view text, std::string_view fileName) { return Reader(text, fileName).read(); }

ReplayFile ReplayFile::load(const std::string& path) {
  // Binary mode keeps the bytes as they are, with no translation of line endings.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ReplayError(path + ": cannot be read (no such file, or no permission)");
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ReplayError(path + ": cannot be read to its end");
  return parse(text.str(), path);
}

}  // namespace game
