/*
 * Loads the settings file into memory, repairs what it can, and writes it back as JSON. open
 * starts from the defaults and lets parse overwrite them section by section; a bad field falls
 * back to its default and adds a line to fixes, while a file unusable as a whole is moved aside.
 * From then on set changes the copy in memory and marks it dirty, and save writes it through
 * toText. If the bad file cannot be moved, memoryOnly_ stops save from overwriting it. parse and
 * toText must agree on section names, keys and words.
 */
#include "game/settings/SettingsStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/prefs/AtomicFile.h"
#include "game/settings/ControlSlot.h"

namespace game {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The words accepted for graphicsQuality; the settings menu steps through the same three, and a
// word missing here would be refused on the next load.
const char* const kQualities[] = {"auto", "full", "low"};
// readPlay and toText spell these words out too, so a change here has to be made in all three
// places.
const char* const kSchemes[] = {"keyboard", "touch"};

// Reads the fields of one section, putting each bad one back to its default with a line.
class SectionReader {
 public:
  // A missing section is normal and reported nowhere; one that is not an object is reported once.
  // Both leave json_ null, which turns the later reads and finish into no-ops. json_ points into
  // root, so root has to outlive the reader.
  SectionReader(const json& root, const char* section, std::vector<std::string>& fixes)
      : section_(section), fixes_(fixes) {
    if (!root.contains(section)) return;
    if (!root[section].is_object()) {
      std::string line = "\"";  // built in steps: GCC 12 warns falsely on "\"" + std::string
      line.append(section).append("\" is not an object; its settings are the defaults");
      fix(line);
      return;
    }
    json_ = &root[section];
  }
  // Fields not read by the end are reported as unknown.
  void finish(std::initializer_list<const char*> known) const {
    if (!json_) return;
    for (const auto& item : json_->items()) {
      const std::string& key = item.key();
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
        fix(where(key.c_str()) + " is not a setting; it is dropped");
    }
  }
  // In this and the other readers out comes in holding the default and is written only when the
  // value passes, so the message can quote it as the value in use. Numbers and strings such as 1
  // or "true" are refused.
  void boolean(const char* key, bool& out) const {
    if (const json* v = field(key)) {
      if (v->is_boolean())
        out = v->get<bool>();
      else
        fix(where(key) + " is not true or false; it is " + (out ? "true" : "false"));
    }
  }
  // Both ends are allowed, and a value outside is refused, not clamped: a music volume of 1.5
  // reports "audio.music 1.5 is not a number from 0 to 1; it is 1".
  void real(const char* key, float& out, float lo, float hi) const {
    if (const json* v = field(key)) {
      if (v->is_number() && v->get<double>() >= lo && v->get<double>() <= hi)
        out = v->get<float>();
      else
        fix(where(key) + " " + v->dump() + " is not a number from " + num(lo) + " to " + num(hi) + "; it is " + num(out));
    }
  }
  // A number written with a fraction counts as a float in JSON, so 1280.0 is refused even though
  // it is whole.
  void integer(const char* key, int& out, int lo, int hi) const {
    if (const json* v = field(key)) {
      // Compared as JSON numbers: a narrowing get would wrap a huge value into range.
      if (v->is_number_integer() && *v >= lo && *v <= hi)
        out = v->get<int>();
      else
        fix(where(key) + " " + v->dump() + " is not a whole number from " + std::to_string(lo) + " to " +
            std::to_string(hi) + "; it is " + std::to_string(out));
    }
  }
  // The match is exact and respects case: "Full" is refused where "full" is a choice. N comes from
  // the array, so a choice added to it needs no count changed.
  template <std::size_t N>
  void oneOf(const char* key, std::string& out, const char* const (&choices)[N]) const {
    if (const json* v = field(key)) {
      if (v->is_string() && std::any_of(std::begin(choices), std::end(choices), [&](const char* c) { return *v == c; }))
        out = v->get<std::string>();
      else
        fix(where(key) + " " + v->dump() + " is not a known choice; it is \"" + out + "\"");
    }
  }

 private:
  // Null both for a section that could not be read and for a key left out, so a missing key keeps
  // its default without a line.
  const json* field(const char* key) const { return json_ && json_->contains(key) ? &(*json_)[key] : nullptr; }
  std::string where(const char* key) const { return std::string(section_) + "." + key; }
  void fix(const std::string& line) const { fixes_.push_back("setting " + line); }
  // Stream formatting gives "1" where std::to_string would give "1.000000".
  static std::string num(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
  }

  const json* json_ = nullptr;
  const char* section_;
  std::vector<std::string>& fixes_;
};

void readAudio(const json& root, GameSettings& s, std::vector<std::string>& fixes) {
  SectionReader r(root, "audio", fixes);
  // Ties each bus to its two keys. Volume and mute are read separately, so a bad volume does not
  // lose the mute.
  struct {
    const char* volume;
    const char* muted;
    GameSettings::Bus* bus;
  } buses[] = {{"music", "musicMuted", &s.music}, {"effects", "effectsMuted", &s.effects}, {"ui", "uiMuted", &s.ui}};
  for (auto& b : buses) {
    r.real(b.volume, b.bus->volume, 0.0f, 1.0f);
    r.boolean(b.muted, b.bus->muted);
  }
  r.finish({"music", "musicMuted", "effects", "effectsMuted", "ui", "uiMuted"});
}

void readDisplay(const json& root, GameSettings& s, std::vector<std::string>& fixes) {
  SectionReader r(root, "display", fixes);
  r.boolean("fullscreen", s.fullscreen);
  // Width and height are checked apart from each other, so a size within the limits is kept even
  // if it is not one the settings menu steps through.
  r.integer("width", s.windowWidth, GameSettings::kMinWidth, GameSettings::kMaxWidth);
  r.integer("height", s.windowHeight, GameSettings::kMinHeight, GameSettings::kMaxHeight);
  r.boolean("vsync", s.vsync);
  r.oneOf("graphicsQuality", s.graphicsQuality, kQualities);
  r.finish({"fullscreen", "width", "height", "vsync", "graphicsQuality"});
}

void readPlay(const json& root, GameSettings& s, std::vector<std::string>& fixes) {
  SectionReader r(root, "play", fixes);
  // Goes through a word so that oneOf can check it: starting from the default's word, a bad or
  // missing value converts back to the default scheme.
  std::string scheme = s.play.controls == ControlSetUp::Mobile ? "touch" : "keyboard";
  r.oneOf("controls", scheme, kSchemes);
  s.play.controls = scheme == "touch" ? ControlSetUp::Mobile : ControlSetUp::Keyboard;
  r.boolean("blockToggle", s.play.blockToggle);
  r.boolean("koSlowMotion", s.play.koSlowMotion);
  r.finish({"controls", "blockToggle", "koSlowMotion"});

  SectionReader c(root, "comfort", fixes);
  c.boolean("cameraShake", s.cameraShake);
  c.boolean("hitFlashes", s.hitFlashes);
  c.boolean("largeHudText", s.largeHudText);
  c.finish({"cameraShake", "hitFlashes", "largeHudText"});
}

// One device's list of a remap: every entry a control of that device, else the whole list is
// dropped.
bool readControls(const json& j, const std::string& where, ControlSlot::Device device, std::vector<std::string>& out,
                  std::vector<std::string>& fixes) {
  // An empty list is refused too, since an empty list in a Remap means the defaults. The loop
  // stops at the first bad entry, and the type is tested before get, which throws on a value that
  // is not a string.
  bool ok = j.is_array() && !j.empty();
  for (std::size_t i = 0; ok && i < j.size(); ++i)
    ok = j[i].is_string() && !j[i].get<std::string>().empty() && ControlSlot::isOn(j[i].get<std::string>(), device);
  if (!ok) {
    fixes.push_back("setting " + where + " " + j.dump() + " is not a list of " +
                    (device == ControlSlot::Device::Pad ? "pad buttons" : "keys") + "; the defaults are used");
    return false;
  }
  // Repeats are skipped without a line and the first order is kept: ["P", "J", "P"] becomes P, J.
  for (const auto& c : j)
    if (std::find(out.begin(), out.end(), c.get<std::string>()) == out.end()) out.push_back(c.get<std::string>());
  return true;
}

// Drops the first remap (in the settings' order) that leaves a control with two slots;
// false when there is none.
bool dropRemapSharingAControl(const engine::InputBindings& defaults, GameSettings& s, std::vector<std::string>& fixes) {
  // Checked against the bindings in effect, not the defaults, so two slots may swap keys: with J
  // and K as the defaults for punch and kick, giving each the other's key leaves no key shared.
  // Giving punch K alone does clash.
  const engine::InputBindings b = bindingsInEffect(defaults, s);
  // The map runs in order of id, so "Back" is looked at before "Left" and "Left" before "Punch";
  // within a slot the keys come before the pad buttons.
  for (auto& [id, remap] : s.remaps) {
    const ControlSlot* slot = ControlSlot::find(id);
    for (auto* list : {&remap.keys, &remap.pad})
      for (const std::string& c : *list)
        if (const ControlSlot* other = slotUsing(b, c, slot)) {
          // Written before the list is cleared, because c refers to an entry of that list.
          fixes.push_back("setting remaps." + id + " gives " + c + ", which " + std::string(other->id) +
                          " uses; the defaults are used");
          // Only this device's list goes; the slot's other device keeps its remap. An entry with
          // both lists empty is removed, so the map holds no remap that changes nothing.
          list->clear();
          if (remap.keys.empty() && remap.pad.empty()) {
            const std::string key = id;  // id dies with its entry
            s.remaps.erase(key);
          }
          // Returns at once, as the erase may have ended the entry being iterated. The list's
          // defaults are back in effect now and may clash with another remap, so the caller has to
          // ask again with fresh bindings.
          return true;
        }
  }
  return false;
}

void readRemaps(const json& root, const engine::InputBindings& defaults, GameSettings& s,
                std::vector<std::string>& fixes) {
  if (!root.contains("remaps")) return;
  if (!root["remaps"].is_object()) {
    fixes.push_back("setting \"remaps\" is not an object; the controls are the defaults");
    return;
  }
  for (auto& [id, j] : root["remaps"].items()) {
    const std::string where = "remaps." + id;
    // Only known ids get into the map, so the find in dropRemapSharingAControl has a slot to
    // return for each of them.
    if (!ControlSlot::find(id) || !j.is_object()) {
      fixes.push_back("setting " + where + " is not a control that can be remapped; it is dropped");
      continue;
    }
    GameSettings::Remap remap;
    for (auto& [device, list] : j.items()) {
      if (device == "keys")
        readControls(list, where + ".keys", ControlSlot::Device::Keys, remap.keys, fixes);
      else if (device == "pad")
        readControls(list, where + ".pad", ControlSlot::Device::Pad, remap.pad, fixes);
      else
        fixes.push_back("setting " + where + "." + device + " is not \"keys\" or \"pad\"; it is dropped");
    }
    // Skipped when neither list survived, which leaves the slot on its defaults.
    if (!remap.keys.empty() || !remap.pad.empty()) s.remaps[id] = remap;
  }
  // A control may serve one slot only: a remap that leaves one shared is dropped, first in
  // the controls screen's order, until none is.
  while (dropRemapSharingAControl(defaults, s, fixes)) {
  }
}

}  // namespace

// Returns "" on success, otherwise why the text is unusable. On failure settings and fixes are
// both untouched, since the refusals come before the first section is read and the result is built
// in a local s.
std::string SettingsStore::parse(const std::string& text, const engine::InputBindings& defaults,
                                 GameSettings& settings, std::vector<std::string>& fixes) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    return std::string("it is not JSON: ") + e.what();
  }
  if (!root.is_object() || !root.contains("version") || !root["version"].is_number_integer())
    return "it is not a Ringside settings file (no version)";
  // Compared as JSON values, so a huge version is not narrowed into a known one. The newer case
  // goes first to get its own message; what then still differs is an older number.
  if (root["version"] > kVersion) return "it was written by a newer version of the game (" + root["version"].dump() + ")";
  if (root["version"] != kVersion) return "unknown version " + root["version"].dump();
  GameSettings s;
  readAudio(root, s, fixes);
  readDisplay(root, s, fixes);
  readPlay(root, s, fixes);
  readRemaps(root, defaults, s, fixes);
  for (auto& [key, v] : root.items())
    if (key != "version" && key != "audio" && key != "display" && key != "play" && key != "comfort" && key != "remaps")
      fixes.push_back("setting \"" + key + "\" is not a setting; it is dropped");
  settings = std::move(s);
  return "";
}

std::string SettingsStore::toText(const GameSettings& s) {
  json j;
  j["version"] = kVersion;
  // A braced list of pairs that each start with a string becomes a JSON object. The float volumes
  // are written as doubles and read back as the same float.
  j["audio"] = {{"music", s.music.volume},     {"musicMuted", s.music.muted}, {"effects", s.effects.volume},
                {"effectsMuted", s.effects.muted}, {"ui", s.ui.volume},         {"uiMuted", s.ui.muted}};
  j["display"] = {{"fullscreen", s.fullscreen},
                  {"width", s.windowWidth},
                  {"height", s.windowHeight},
                  {"vsync", s.vsync},
                  {"graphicsQuality", s.graphicsQuality}};
  j["play"] = {{"controls", s.play.controls == ControlSetUp::Mobile ? "touch" : "keyboard"},
               {"blockToggle", s.play.blockToggle},
               {"koSlowMotion", s.play.koSlowMotion}};
  j["comfort"] = {{"cameraShake", s.cameraShake}, {"hitFlashes", s.hitFlashes}, {"largeHudText", s.largeHudText}};
  // Made an object explicitly: with no remaps it would otherwise be written as null, which
  // readRemaps reports as a fault.
  j["remaps"] = json::object();
  for (const auto& [id, r] : s.remaps) {
    json slot = json::object();
    // An empty list is left out, because readControls would refuse it on the next load.
    if (!r.keys.empty()) slot["keys"] = r.keys;
    if (!r.pad.empty()) slot["pad"] = r.pad;
    j["remaps"][id] = slot;
  }
  return j.dump(2) + "\n";
}

// Resets the whole state first, so a second open carries nothing over. A missing file is not
// reported and leaves the defaults, not dirty, so nothing is written until a setting changes.
void SettingsStore::open(std::string folder, const engine::InputBindings& defaults, Report report) {
  folder_ = std::move(folder);
  path_ = (fs::path(folder_) / kFileName).string();
  report_ = std::move(report);
  settings_ = GameSettings{};
  dirty_ = memoryOnly_ = writeFailureReported_ = false;
  auto say = [this](const std::string& line) {
    if (report_) report_(line);
  };
  engine::removeLeftoverTemp(path_, {});
  std::error_code ec;
  // With ec passed, a failed lookup does not throw; it counts as no file.
  if (!fs::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> fixes;
  // in is false when the file did not open. An empty file does open and goes to parse, which
  // refuses it as not JSON.
  const std::string why = in ? parse(text.str(), defaults, settings_, fixes) : "it cannot be opened";
  for (const std::string& f : fixes) say(path_ + ": " + f);
  // A repaired file counts as changed, so the next save writes it without the bad parts. After a
  // refusal fixes is empty and this stays false.
  dirty_ = !fixes.empty();
  if (why.empty()) return;
  std::string error;
  if (const auto aside = engine::keepAside(path_, error)) {
    say("settings at " + path_ + " could not be used (" + why + "); it was kept as " + *aside +
        " and the game starts with the default settings");
  } else {
    // The unusable file is still at path_, and this keeps save from replacing it.
    memoryOnly_ = true;
    say("settings at " + path_ + " could not be used (" + why + ") and could not be moved aside (" + error +
        "); the game starts with the default settings and keeps them in memory only");
  }
}

// Setting equal values does not mark the store dirty, so it causes no write.
void SettingsStore::set(const GameSettings& settings) {
  if (settings == settings_) return;
  settings_ = settings;
  dirty_ = true;
}

bool SettingsStore::save() {
  // Without a path there is no file to write, so this counts as saved.
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  if (memoryOnly_) return false;
  if (const auto why = engine::writeFileAtomically(folder_, path_, toText(settings_))) {
    // Reported once per run of failures, not at each retry. dirty_ stays true, so the change still
    // waits to be saved.
    if (!writeFailureReported_ && report_)
      report_("settings cannot be saved to " + path_ + " (" + *why + "); they are kept in memory and saving will be tried again");
    writeFailureReported_ = true;
    return false;
  }
  // Told only after a reported run of failures; clearing the flag lets a later failure be reported
  // anew.
  if (writeFailureReported_ && report_) report_("settings are saved to " + path_ + " again");
  writeFailureReported_ = false;
  dirty_ = false;
  return true;
}

}  // namespace game
