/*
 * Keeps typed values in a sorted map and mirrors them to a JSON file. open() resets the state and
 * loads the file, the setters change only the map and raise dirty_, and save() writes the whole
 * map out anew. Loading is all or nothing: one bad entry rejects the file, which is then moved
 * aside. Two flags steer saving after trouble: memoryOnly_ stops it until the next open(), while
 * writeFailureReported_ only keeps a repeated failure from being reported again.
 */
#include "engine/prefs/PrefStore.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/prefs/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "prefs.json";
constexpr int kFormatVersion = 1;

// JSON has no literal for these values, and the library would write null, which realFromJson()
// refuses, so they travel as strings. Finite values widen to double exactly and come back as the
// same float.
nlohmann::json realToJson(float r) {
  if (std::isnan(r)) return "NaN";
  if (std::isinf(r)) return r > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(r);
}

float realFromJson(const nlohmann::json& v, const std::string& key) {
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) {
    const auto& t = v.get_ref<const std::string&>();
    if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (t == "Infinity") return std::numeric_limits<float>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  throw std::runtime_error("real \"" + key + "\" is not a number");
}
}  // namespace

PrefStore::PrefStore() = default;

// report_ is set before open() because loading may already need it. note_ is still empty here, so
// to hear about a removed leftover, default-construct the store, call setNote() and then open().
PrefStore::PrefStore(std::string folder, Report report) : report_(std::move(report)) { open(std::move(folder)); }

void PrefStore::open(std::string folder) {
  folder_ = std::move(folder);
  path_ = (fs::path(folder_) / kFileName).string();
  // Unsaved changes to the previous file are dropped here; save first if they matter.
  values_.clear();
  dirty_ = false;
  writeFailureReported_ = false;
  memoryOnly_ = false;
  removeLeftoverTemp();
  load();
}

void PrefStore::removeLeftoverTemp() { engine::removeLeftoverTemp(path_, note_); }

// Passes on whatever it is given; the callers see to it that a message is not repeated.
void PrefStore::reportOnce(const std::string& what) {
  if (report_) report_(what);
}

void PrefStore::load() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;  // a missing file is an empty store

  std::string reason;
  // Filled apart from values_, so an error halfway through leaves no partial set of values behind.
  std::map<std::string, Value, std::less<>> loaded;
  {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
      reason = std::string("cannot be opened: ") + std::strerror(errno);
    } else {
      std::stringstream ss;
      ss << in.rdbuf();
      try {
        auto j = nlohmann::json::parse(ss.str());
        if (!j.is_object() || !j.contains("version") || !j["version"].is_number_integer())
          throw std::runtime_error("it is not a Ringside preference file (no version)");
        // Compared as JSON numbers: a narrowing get would wrap 2^32 + 1 to version 1.
        if (j["version"] != kFormatVersion)
          throw std::runtime_error("unknown version " + j["version"].dump());
        // The order matters: ints are all in loaded before the reals, so the check for a key in
        // both sections is needed only on the real side.
        for (const char* section : {"ints", "reals"}) {
          if (!j.contains(section)) continue;
          if (!j[section].is_object()) throw std::runtime_error(std::string("\"") + section + "\" is not an object");
          bool isInt = std::strcmp(section, "ints") == 0;
          for (auto& [key, v] : j[section].items()) {
            if (isInt) {
              if (!v.is_number_integer()) throw std::runtime_error("int \"" + key + "\" is not an integer");
              // Unsigned above 2^63 would wrap to a negative long long and pass the range check.
              const bool tooLarge = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT32_MAX};
              // For 3000000000, tooLarge is true, n becomes 0 and the next line still throws;
              // -3000000000 fits a long long and is caught by the INT32_MIN comparison.
              const auto n = tooLarge ? 0 : v.get<long long>();
              if (tooLarge || n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("int \"" + key + "\" is out of range");
              loaded[key] = {Type::Int, static_cast<int32_t>(n), 0.0f};
            } else {
              if (loaded.count(key)) throw std::runtime_error("\"" + key + "\" is both an int and a real");
              loaded[key] = {Type::Real, 0, realFromJson(v, key)};
            }
          }
        }
      } catch (const std::exception& e) {
        reason = e.what();
      }
    }
  }
  if (reason.empty()) {
    values_ = std::move(loaded);
    return;
  }

  std::string error;
  // Done after the block above has closed the stream, so the file is not held open while it is
  // renamed.
  const std::optional<std::string> aside = keepAside(path_, error);
  if (!aside) {
    memoryOnly_ = true;
    reportOnce("saved progress at " + path_ + " could not be read (" + reason + ") and could not be moved aside (" +
               error + "); the game starts with empty progress and keeps it in memory only, leaving the file as it is");
  } else
    reportOnce("saved progress at " + path_ + " could not be read (" + reason + "); it was kept as " + *aside +
               " and the game starts with empty progress");
}

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Tells a stored 0 from an absent key or one of the other type, which getInt() and getReal()
// cannot.
std::optional<PrefStore::Type> PrefStore::typeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second.type;
}

int32_t PrefStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == Type::Int ? it->second.i : 0;
}

float PrefStore::getReal(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == Type::Real ? it->second.r : 0.0f;
}

void PrefStore::setInt(std::string_view key, int32_t value) {
  auto it = values_.find(key);
  // An equal value leaves dirty_ alone, so setting the same number every frame causes no write.
  if (it != values_.end() && it->second.type == Type::Int && it->second.i == value) return;
  values_[std::string(key)] = {Type::Int, value, 0.0f};
  dirty_ = true;
}

void PrefStore::setReal(std::string_view key, float value) {
  auto it = values_.find(key);
  // NaN never equals itself, so without the isnan pair storing NaN again would mark the store
  // changed each time.
  if (it != values_.end() && it->second.type == Type::Real &&
      (it->second.r == value || (std::isnan(value) && std::isnan(it->second.r))))
    return;
  values_[std::string(key)] = {Type::Real, 0, value};
  dirty_ = true;
}

void PrefStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefStore::clear() {
  // Clearing an empty store is no change and triggers no save.
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

std::vector<std::string> PrefStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [k, v] : values_) out.push_back(k);
  return out;
}

bool PrefStore::save() {
  // No path means an in-memory store: it counts as saved, and the saved_ callback is not called.
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  // dirty_ stays set, and nothing is reported because load() has already told of it.
  if (memoryOnly_) return false;
  nlohmann::json j;
  j["version"] = kFormatVersion;
  j["ints"] = nlohmann::json::object();
  j["reals"] = nlohmann::json::object();
  for (auto& [k, v] : values_) {
    if (v.type == Type::Int)
      j["ints"][k] = v.i;
    else
      j["reals"][k] = realToJson(v.r);
  }
  const std::string text = j.dump(2) + "\n";

  auto fail = [&](const std::string& what) {
    // The flag holds from the first failure to the next success, so saving every frame on a full
    // disk gives one message.
    if (!writeFailureReported_) {
      writeFailureReported_ = true;
      reportOnce("progress cannot be saved to " + path_ + " (" + what +
                 "); it is kept in memory and saving will be tried again");
    }
    return false;
  };

  if (const auto why = writeFileAtomically(folder_, path_, text)) return fail(*why);
  // Cleared only after the write succeeded; after a failure it stays set, so the next
  // saveIfDirty() tries again.
  dirty_ = false;
  if (writeFailureReported_) {
    writeFailureReported_ = false;
    reportOnce("progress is saved to " + path_ + " again");
  }
  // Runs last, when the file is in place and the flags are settled, so the callback sees dirty()
  // false and lastSaveOk() true.
  if (saved_) saved_();
  return true;
}

}  // namespace engine
