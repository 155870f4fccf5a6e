/*
 * Reads a folder of skeleton, clip and controller documents into three maps keyed by name and
 * answers look-ups in them. A load sorts the files by suffix and parses skeletons, then clips,
 * then controllers, because a clip names its skeleton and a controller names a skeleton and clips.
 * The results gather in local maps that join the members only after the last file has parsed. Each
 * file's text goes through parseDocument, which turns the JSON library's parse and range
 * exceptions into AssetError with a place in the text.
 */
#include "engine/anim/AnimLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/AssetError.h"
#include "engine/anim/JsonCursor.h"
#include "engine/anim/Skeleton.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSkeletonSuffix = ".skeleton.json";
constexpr std::string_view kClipSuffix = ".clip.json";
constexpr std::string_view kControllerSuffix = ".controller.json";

// The size test is strict, so a file called just ".clip.json" is passed over: its stem would be an
// empty name.
bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "line L, column C" of the byte at offset `at` (clamped to the text).
std::string lineAndColumn(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

nlohmann::json readDocument(const std::string& file) {
  // Binary mode keeps the bytes as they are on disk, so the offsets in error messages match the
  // file.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(file, "", "cannot open the file for reading");
  std::stringstream ss;
  ss << in.rdbuf();
  return AnimLibrary::parseDocument(ss.str(), file);
}

// Keys come out in the map's sorted order, joined by commas; an empty map reads "none", so a
// message never ends in a blank list.
template <class T>
std::string namesOf(const std::map<std::string, std::unique_ptr<T>, std::less<>>& m) {
  std::string out;
  for (auto& [k, v] : m) out += (out.empty() ? "" : ", ") + k;
  return out.empty() ? "none" : out;
}

template <class T>
const T* findIn(const std::map<std::string, std::unique_ptr<T>, std::less<>>& a,
                const std::map<std::string, std::unique_ptr<T>, std::less<>>& b, std::string_view name) {
  // The first map wins. loadFolder passes the batch being read first, then what was loaded
  // earlier.
  if (auto it = a.find(name); it != a.end()) return it->second.get();
  if (auto it = b.find(name); it != b.end()) return it->second.get();
  return nullptr;
}

}  // namespace

nlohmann::json AnimLibrary::parseDocument(std::string_view text, const std::string& file) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's message opens with its own error id and position. The text from "syntax error"
    // on is kept, as the place is passed separately.
    std::string why = e.what();
    auto pos = why.find("syntax error");
    // The parser counts bytes from 1, so byte 1 is offset 0; a count of 0 stays at 0 instead of
    // wrapping round.
    throw AssetError(file, lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0),
                     "JSON syntax error: " + (pos == std::string::npos ? why : why.substr(pos)));
  } catch (const nlohmann::json::out_of_range& e) {
    // A number past a double's range ("1e400"). The parser gives no offset, but it stops at
    // the first such number, which is the first place its text appears outside a string as
    // far as an author needs to know.
    std::string why = e.what();
    // The message quotes the number in single quotes, so the first and last quote bound it.
    // Without such a pair the place stays empty.
    std::size_t open = why.find('\''), close = why.rfind('\'');
    std::string place;
    if (open != std::string::npos && close > open + 1) {
      std::size_t at = text.find(why.substr(open + 1, close - open - 1));
      if (at != std::string_view::npos) place = lineAndColumn(text, at);
    }
    auto pos = why.find("number overflow");
    throw AssetError(file, place, "JSON number out of range: " + (pos == std::string::npos ? why : why.substr(pos)));
  }
}

AnimLibrary::AnimLibrary(std::vector<const MessageTable*> messageTables) : tables_(std::move(messageTables)) {}
// Defined here because destroying the maps needs the complete asset types, which the header only
// declares.
AnimLibrary::~AnimLibrary() = default;

void AnimLibrary::loadFolder(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw AssetError(folder, "", "no such folder (set RINGSIDE_ASSETS to the assets folder)");
  std::vector<std::string> skeletonFiles, clipFiles, controllerFiles;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file()) continue;
    std::string p = e.path().string();
    std::string fn = e.path().filename().string();
    if (endsWith(fn, kSkeletonSuffix)) skeletonFiles.push_back(p);
    else if (endsWith(fn, kClipSuffix)) clipFiles.push_back(p);
    else if (endsWith(fn, kControllerSuffix)) controllerFiles.push_back(p);
  }
  // A folder that fails to open gives an iterator already at its end. This test comes before the
  // one for an empty folder, which would name the wrong cause.
  if (ec) throw AssetError(folder, "", "cannot list the folder: " + ec.message());
  if (skeletonFiles.empty() && clipFiles.empty() && controllerFiles.empty())
    throw AssetError(folder, "", "the folder holds no *.skeleton.json, *.clip.json or *.controller.json file");
  // Directory order is unspecified; sorting makes the same faulty folder report the same file
  // first on every machine.
  std::sort(skeletonFiles.begin(), skeletonFiles.end());
  std::sort(clipFiles.begin(), clipFiles.end());
  std::sort(controllerFiles.begin(), controllerFiles.end());

  // Expects a file that endsWith has matched to the suffix. "jab.clip.json" gives "jab", where the
  // path's own stem() would leave "jab.clip".
  auto stem = [](const std::string& file, std::string_view suffix) {
    std::string fn = fs::path(file).filename().string();
    return fn.substr(0, fn.size() - suffix.size());
  };
  // Everything is read into these first, so that a fault leaves the library untouched.
  Map<Skeleton> newSkeletons;
  Map<AnimClip> newClips;
  Map<AnimController> newControllers;
  // Names are unique within a kind only: a clip and a controller may share one. The check runs
  // before the file is read, so a taken name is reported ahead of any fault inside it.
  auto claim = [&](auto& existing, auto& fresh, const std::string& name, const std::string& file, const char* kind) {
    if (existing.count(name) || fresh.count(name))
      throw AssetError(file, "", std::string("a ") + kind + " named \"" + name + "\" is already loaded");
  };
  auto skeletonFor = [&](const JsonCursor& root) -> const Skeleton& {
    JsonCursor c = root.at("skeleton");
    std::string n = c.string();
    const Skeleton* s = findIn(newSkeletons, skeletons_, n);
    if (!s) c.fail("unknown skeleton \"" + n + "\" (loaded: " + namesOf(skeletons_) + ")");
    return *s;
  };

  for (const std::string& file : skeletonFiles) {
    std::string name = stem(file, kSkeletonSuffix);
    claim(skeletons_, newSkeletons, name, file, "skeleton");
    nlohmann::json doc = readDocument(file);
    newSkeletons[name] = std::make_unique<Skeleton>(Skeleton::parse(name, JsonCursor(doc, file)));
  }
  for (const std::string& file : clipFiles) {
    std::string name = stem(file, kClipSuffix);
    claim(clips_, newClips, name, file, "clip");
    nlohmann::json doc = readDocument(file);
    JsonCursor root(doc, file);
    root.expectObject({"skeleton", "length", "loop", "interpolation", "tracks", "rootMotion", "curves", "events"});
    newClips[name] = std::make_unique<AnimClip>(AnimClip::parse(name, root, skeletonFor(root), tables_));
  }
  // All clips of the batch are parsed by now, so a controller can use any of them whatever the
  // file names.
  auto findClip = [&](std::string_view n) { return findIn(newClips, clips_, n); };
  for (const std::string& file : controllerFiles) {
    std::string name = stem(file, kControllerSuffix);
    claim(controllers_, newControllers, name, file, "controller");
    nlohmann::json doc = readDocument(file);
    JsonCursor root(doc, file);
    root.expectObject({"skeleton", "parameters", "defaultState", "states", "anyState"});
    newControllers[name] =
        std::make_unique<AnimController>(AnimController::parse(name, root, skeletonFor(root), findClip));
  }

  // merge relinks map nodes and leaves the assets where they are, so the pointers handed out
  // during parsing stay good. It would leave a key behind that the member map already holds, which
  // claim has ruled out.
  skeletons_.merge(newSkeletons);
  clips_.merge(newClips);
  controllers_.merge(newControllers);
}

// The maps compare with std::less<>, so find takes the string_view without building a string.
const Skeleton* AnimLibrary::skeleton(std::string_view name) const {
  auto it = skeletons_.find(name);
  return it == skeletons_.end() ? nullptr : it->second.get();
}

const AnimClip* AnimLibrary::clip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

const AnimController* AnimLibrary::controller(std::string_view name) const {
  auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : it->second.get();
}

const Skeleton& AnimLibrary::requireSkeleton(std::string_view name) const {
  if (const Skeleton* s = skeleton(name)) return *s;
  throw std::invalid_argument("no skeleton \"" + std::string(name) + "\" is loaded (loaded: " + namesOf(skeletons_) + ")");
}

const AnimClip& AnimLibrary::requireClip(std::string_view name) const {
  if (const AnimClip* c = clip(name)) return *c;
  throw std::invalid_argument("no clip \"" + std::string(name) + "\" is loaded (loaded: " + namesOf(clips_) + ")");
}

const AnimController& AnimLibrary::requireController(std::string_view name) const {
  if (const AnimController* c = controller(name)) return *c;
  throw std::invalid_argument("no controller \"" + std::string(name) + "\" is loaded (loaded: " + namesOf(controllers_) +
                              ")");
}

}  // namespace engine
