// A settings file from any bytes, opened by the store the game uses: nothing is thrown out of
// it, the file is either used or kept aside unchanged, the settings it ends with are ones the
// settings screen could have made (every value in range, no control serving two slots), and a
// save and a fresh open give those same settings without a word.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/AssetPaths.h"
#include "engine/input/InputBindings.h"
#include "fuzz/FuzzTarget.h"
#include "game/settings/ControlSlot.h"
#include "game/settings/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

using game::ControlSlot;
using game::GameSettings;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "settings: %s\n", why.c_str());
  std::abort();
}

// One scratch folder for the process, emptied before every input.
const fs::path& scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("ringside-fuzz-settings-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// The game's own bindings file, which remaps are checked against.
const engine::InputBindings& gameBindings() {
  static const engine::InputBindings bindings = [] {
    try {
      return engine::InputBindings::fromFile(engine::assetsDir() + "/input/bindings.json");
    } catch (const std::exception& e) {
      fail(std::string("the game's bindings do not load (set RINGSIDE_ASSETS): ") + e.what());
    }
  }();
  return bindings;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void checkVolume(const char* bus, const GameSettings::Bus& b) {
  if (!(b.volume >= 0.0f && b.volume <= 1.0f)) fail(std::string(bus) + " volume " + std::to_string(b.volume));
}

void checkRemaps(const GameSettings& s) {
  const engine::InputBindings b = game::bindingsInEffect(gameBindings(), s);
  for (const auto& [id, remap] : s.remaps) {
    const ControlSlot* slot = ControlSlot::find(id);
    if (!slot) fail("a remap of \"" + id + "\", which is no slot");
    if (remap.keys.empty() && remap.pad.empty()) fail("an empty remap of " + id);
    for (const auto device : {ControlSlot::Device::Keys, ControlSlot::Device::Pad})
      for (const std::string& c : device == ControlSlot::Device::Keys ? remap.keys : remap.pad)
        if (c.empty() || !ControlSlot::isOn(c, device)) fail(id + " remapped to \"" + c + "\" of the other device");
  }
  for (const ControlSlot& slot : ControlSlot::all())
    for (const auto device : {ControlSlot::Device::Keys, ControlSlot::Device::Pad}) {
      const std::vector<std::string> controls = slot.controls(b, device);
      for (std::size_t i = 0; i < controls.size(); ++i) {
        if (const ControlSlot* other = game::slotUsing(b, controls[i], &slot))
          fail(controls[i] + " serves both " + std::string(slot.id) + " and " + std::string(other->id));
        for (std::size_t j = 0; j < i; ++j)
          if (controls[j] == controls[i]) fail(controls[i] + " is twice in " + std::string(slot.id));
      }
    }
}

// What the settings screen could have made.
void checkInRange(const GameSettings& s) {
  checkVolume("music", s.music);
  checkVolume("effects", s.effects);
  checkVolume("ui", s.ui);
  if (s.windowWidth < GameSettings::kMinWidth || s.windowWidth > GameSettings::kMaxWidth ||
      s.windowHeight < GameSettings::kMinHeight || s.windowHeight > GameSettings::kMaxHeight)
    fail("a window of " + std::to_string(s.windowWidth) + " x " + std::to_string(s.windowHeight));
  if (s.graphicsQuality != "auto" && s.graphicsQuality != "full" && s.graphicsQuality != "low")
    fail("graphics quality \"" + s.graphicsQuality + "\"");
  if (s.play.controls != game::ControlSetUp::Keyboard && s.play.controls != game::ControlSetUp::Mobile)
    fail("an unknown control scheme");
  checkRemaps(s);
}

// Opens the store on dir, counting what it reports and holding it to never throwing.
void open(game::SettingsStore& store, const fs::path& dir, std::vector<std::string>& reports) {
  reports.clear();
  try {
    store.open(dir.string(), gameBindings(), [&](const std::string& line) { reports.push_back(line); });
  } catch (const std::exception& e) {
    fail(std::string("open threw: ") + e.what());
  }
}

// The file is used as it is, or kept aside byte for byte with one line saying so.
void checkFileKept(const fs::path& dir, const std::string& bytes, const game::SettingsStore& store,
                   const std::vector<std::string>& reports) {
  const fs::path file = dir / game::SettingsStore::kFileName;
  if (fs::exists(file)) {
    if (readFile(file) != bytes) fail("the file was changed by opening it");
    for (const std::string& r : reports)
      if (r.find("could not be used") != std::string::npos) fail("a file left in place was reported unusable: " + r);
    return;
  }
  const fs::path aside = dir / "settings.json.corrupt-1";
  if (!fs::exists(aside) || readFile(aside) != bytes) fail("an unusable file was not kept aside as it was");
  if (reports.empty() || reports.back().find(aside.string()) == std::string::npos)
    fail("an unusable file was kept aside without a word");
  if (store.settings() != GameSettings{}) fail("an unusable file did not give the defaults");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = scratch();
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(dir / game::SettingsStore::kFileName, std::ios::binary) << bytes;

  game::SettingsStore store;
  std::vector<std::string> reports;
  open(store, dir, reports);
  checkFileKept(dir, bytes, store, reports);
  const GameSettings loaded = store.settings();
  checkInRange(loaded);

  bool saved = false;
  try {
    saved = store.save();
  } catch (const std::exception& e) {
    fail(std::string("save threw: ") + e.what());
  }
  if (!saved) fail("a save to a writable folder failed");
  game::SettingsStore reopened;
  open(reopened, dir, reports);
  if (!reports.empty()) fail("the file the store wrote does not read back cleanly: " + reports.front());
  if (reopened.settings() != loaded) fail("a save and an open changed the settings");
  if (reopened.dirty()) fail("a file just written reads back as needing a save");
  return 0;
}
