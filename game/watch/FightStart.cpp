/*
 * Carries the state a world brings into a fight scene from one world to another, directly or
 * through a line of JSON. take reads it from the world's parts and applyTo sets the same parts;
 * text and parse are the matching pair for the written form. Small helpers come in twos, a writer
 * and a reader for each kind of value, and the two must change together, since arrays are read by
 * position and objects by key. Reals travel as strings from exactText, so that no bit is lost on
 * the way.
 */
#include "game/watch/FightStart.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/watch/ExactText.h"

namespace game {

namespace {

using nlohmann::json;

std::string real(float v) { return exactText(v); }
std::string real(double v) { return exactText(v); }

// The JSON value must be a string: "1.5" in quotes is read, while a bare 1.5 makes get throw a
// json exception, which parse rewords.
float toFloat(const json& j) {
  const auto v = parseFloat(j.get<std::string>());
  if (!v) throw std::runtime_error("\"" + j.get<std::string>() + "\" is no real number");
  return *v;
}

double toDouble(const json& j) {
  const auto v = parseDouble(j.get<std::string>());
  if (!v) throw std::runtime_error("\"" + j.get<std::string>() + "\" is no real number");
  return *v;
}

// A whole number of type T, or an error: json would convert a real or an out-of-range number
// with undefined results.
template <typename T>
T whole(const json& j) {
  // Unsigned is tested first because is_number_integer is true for unsigned numbers too, and one
  // above the int64_t range would be mangled in the branch below. The parser stores numbers
  // without a minus sign as unsigned, so for uint32_t 4294967295 passes here and 4294967296
  // throws.
  if (j.is_number_unsigned()) {
    const uint64_t v = j.get<uint64_t>();
    if (v <= static_cast<uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(v);
  } else if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    // Only negative numbers from parsed text get this far, so an unsigned T refuses them all by
    // is_signed.
    if (std::numeric_limits<T>::is_signed && v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
        v <= static_cast<int64_t>(std::numeric_limits<T>::max()))
      return static_cast<T>(v);
  }
  throw std::runtime_error(j.dump() + " is no whole number in range");
}

json vec(glm::vec2 v) { return json::array({real(v.x), real(v.y)}); }
glm::vec2 toVec(const json& j) { return {toFloat(j.at(0)), toFloat(j.at(1))}; }

// The seed comes first and the four words after it, which is why toStream reads word i at index i
// + 1.
json stream(const engine::Random::State& s) {
  return json::array({s.seed, s.words[0], s.words[1], s.words[2], s.words[3]});
}

engine::Random::State toStream(const json& j) {
  engine::Random::State s;
  s.seed = whole<uint64_t>(j.at(0));
  for (int i = 0; i < 4; ++i) s.words[i] = whole<uint32_t>(j.at(i + 1));
  return s;
}

// A button's four flags as a string of 0s and 1s: held, down, up, down for physics.
std::string flags(const engine::Input::ButtonState& b) {
  return {b.held ? '1' : '0', b.down ? '1' : '0', b.up ? '1' : '0', b.downForPhysics ? '1' : '0'};
}

engine::Input::ButtonState toFlags(const json& j) {
  const std::string t = j.get<std::string>();
  // The length is checked before the four characters are indexed below. "1100" is a button held
  // that went down this frame.
  if (t.size() != 4 || t.find_first_not_of("01") != std::string::npos)
    throw std::runtime_error("a button's state is four 0s and 1s, not \"" + t + "\"");
  return {t[0] == '1', t[1] == '1', t[2] == '1', t[3] == '1'};
}

json reals(const std::map<std::string, float, std::less<>>& m) {
  json out = json::object();
  for (const auto& [k, v] : m) out[k] = real(v);
  return out;
}

std::map<std::string, float, std::less<>> toReals(const json& j) {
  std::map<std::string, float, std::less<>> m;
  for (const auto& [k, v] : j.items()) m[k] = toFloat(v);
  return m;
}

// A pointer event is written as [type, id, [x, y]], but a touch as [id, position, delta, phase],
// with its enum last. toInput relies on these positions. The enums are stored as their integer
// values, so renumbering them would change the meaning of text already written.
json inputJson(const engine::Input::Snapshot& s) {
  json buttons = json::object();
  for (const auto& [name, b] : s.buttons) buttons[name] = flags(b);
  json pointers = json::array();
  for (const engine::PointerEvent& e : s.framePointer)
    pointers.push_back({static_cast<int>(e.type), e.id, vec(e.position)});
  json touches = json::array();
  for (const engine::Touch& t : s.touches)
    touches.push_back({t.id, vec(t.position), vec(t.deltaPosition), static_cast<int>(t.phase)});
  json j;
  j["held"] = s.held;
  j["down"] = s.keysDownFrame;
  j["up"] = s.keysUpFrame;
  j["downPhysics"] = s.keysDownPhysics;
  j["buttons"] = buttons;
  j["back"] = flags(s.back);
  j["analog"] = reals(s.analog);
  j["axes"] = reals(s.axisValue);
  j["pointer"] = pointers;
  j["touches"] = touches;
  j["quiet"] = s.quiet;
  j["resting"] = s.resting;
  j["downsForPhysics"] = s.downsForPhysics;
  return j;
}

// Every key is fetched with at, so a missing one throws instead of leaving a default in the
// snapshot; unknown keys are ignored.
engine::Input::Snapshot toInput(const json& j) {
  engine::Input::Snapshot s;
  using Keys = std::set<std::string, std::less<>>;
  s.held = j.at("held").get<Keys>();
  s.keysDownFrame = j.at("down").get<Keys>();
  s.keysUpFrame = j.at("up").get<Keys>();
  s.keysDownPhysics = j.at("downPhysics").get<Keys>();
  for (const auto& [name, b] : j.at("buttons").items()) s.buttons[name] = toFlags(b);
  s.back = toFlags(j.at("back"));
  s.analog = toReals(j.at("analog"));
  s.axisValue = toReals(j.at("axes"));
  for (const json& p : j.at("pointer")) {
    const int type = whole<int>(p.at(0));
    // Checked before the cast, so that no value outside the enum gets into the snapshot. The bound
    // is the last enumerator, and one added after Cancel has to replace it here.
    if (type < 0 || type > static_cast<int>(engine::PointerEvent::Type::Cancel))
      throw std::runtime_error("a pointer event's type is 0 to 3");
    s.framePointer.push_back({static_cast<engine::PointerEvent::Type>(type), whole<int>(p.at(1)), toVec(p.at(2))});
  }
  for (const json& t : j.at("touches")) {
    const int phase = whole<int>(t.at(3));
    if (phase < 0 || phase > static_cast<int>(engine::Touch::Phase::Ended))
      throw std::runtime_error("a touch's phase is 0 to 3");
    s.touches.push_back({whole<int>(t.at(0)), toVec(t.at(1)), toVec(t.at(2)), static_cast<engine::Touch::Phase>(phase)});
  }
  s.quiet = j.at("quiet").get<bool>();
  s.resting = j.at("resting").get<bool>();
  s.downsForPhysics = j.at("downsForPhysics").get<bool>();
  return s;
}

json uiJson(const engine::EventSystem::Snapshot& s) {
  json pointers = json::array();
  for (const auto& p : s.pointers) pointers.push_back({p.id, vec(p.pressPosition), vec(p.position), p.dragging});
  // nlohmann makes an object of this list because each element is a pair that starts with a
  // string. An absent mouse is written as null, and toUi then leaves the optional empty.
  return {{"screen", vec(s.screen)},
          {"pointers", pointers},
          {"mouse", s.mouse ? vec(*s.mouse) : json()},
          {"heldDirection", s.heldDirection},
          {"repeatLeft", real(s.repeatLeft)},
          {"navigation", s.sendNavigationEvents}};
}

engine::EventSystem::Snapshot toUi(const json& j) {
  engine::EventSystem::Snapshot s;
  s.screen = toVec(j.at("screen"));
  for (const json& p : j.at("pointers"))
    s.pointers.push_back({whole<int>(p.at(0)), toVec(p.at(1)), toVec(p.at(2)), p.at(3).get<bool>()});
  if (!j.at("mouse").is_null()) s.mouse = toVec(j.at("mouse"));
  s.heldDirection = whole<int>(j.at("heldDirection"));
  s.repeatLeft = toFloat(j.at("repeatLeft"));
  s.sendNavigationEvents = j.at("navigation").get<bool>();
  return s;
}

}  // namespace

FightStart FightStart::take(engine::World& w) {
  FightStart s;
  s.random = w.random().state();
  s.presentationRandom = w.presentationRandom().state();
  s.scaledTime = w.time().scaledTime;
  s.realTime = w.time().realTime;
  s.physicsBacklog = w.physicsBacklog();
  s.input = w.input().snapshot();
  if (const auto* ui = w.system<engine::EventSystem>()) s.ui = ui->snapshot();
  return s;
}

// Sets the same parts that take reads, so a field added to FightStart belongs in both, and in text
// and parse. Without a ui snapshot, the world's event system is left as it is.
void FightStart::applyTo(engine::World& world) const {
  world.random().setState(random);
  world.presentationRandom().setState(presentationRandom);
  world.time().scaledTime = scaledTime;
  world.time().realTime = realTime;
  world.setPhysicsBacklog(physicsBacklog);
  world.input().restore(input);
  if (ui) engine::EventSystem::install(world).restore(*ui);
}

// json keeps its object keys sorted, so equal states give equal text whatever the order of the
// assignments. operator== compares this text: it therefore tells -0.0 from 0.0 and finds two NaNs
// equal.
std::string FightStart::text() const {
  json j;
  j["random"] = stream(random);
  j["presentationRandom"] = stream(presentationRandom);
  j["time"] = real(scaledTime);
  j["realTime"] = real(realTime);
  j["physicsBacklog"] = real(physicsBacklog);
  j["input"] = inputJson(input);
  j["ui"] = ui ? uiJson(*ui) : json();
  return j.dump();
}

// Errors from the JSON library, bad syntax as well as a missing key or a wrong type, are reworded
// in the catch below. The runtime_errors of the helpers and range checks are not json exceptions,
// so they pass through with their own message.
FightStart FightStart::parse(std::string_view text) {
  try {
    const json j = json::parse(text);
    FightStart s;
    s.random = toStream(j.at("random"));
    s.presentationRandom = toStream(j.at("presentationRandom"));
    s.scaledTime = toDouble(j.at("time"));
    s.realTime = toDouble(j.at("realTime"));
    s.physicsBacklog = toDouble(j.at("physicsBacklog"));
    s.input = toInput(j.at("input"));
    if (!j.at("ui").is_null()) s.ui = toUi(j.at("ui"));
    // A world could never have reached these; played, they would stop its clocks or physics.
    if (!(s.scaledTime >= 0.0 && std::isfinite(s.scaledTime)) || !(s.realTime >= 0.0 && std::isfinite(s.realTime)))
      throw std::runtime_error("the fight's start has a clock that is not a finite number of seconds, 0 or more");
    if (!(s.physicsBacklog >= 0.0 && s.physicsBacklog < 1.0))
      throw std::runtime_error("the fight's start has a physics backlog outside [0, 1) seconds");
    return s;
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("the fight's start is not as written: ") + e.what());
  }
}

}  // namespace game
