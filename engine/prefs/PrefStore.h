#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Persistent typed values by string key: each key holds one 32-bit int or one 32-bit real.
// Reads of absent keys give 0 (and never create the key). Writes mark the store changed; the
// world saves it at the end of that frame (save()): a temporary file is written, flushed and
// renamed over the old one and the folder is synced, so a crash leaves the old or the new
// values, never a broken file.
//
// Bad files lose nothing silently: a file that cannot be read or parsed is moved aside to
// "<file>.corrupt-<n>", reported once through the report callback with its path and the
// reason, and the store starts empty. A folder that cannot be written is reported once; the
// values stay in memory and every later save tries again.
class PrefStore {
 public:
  using Report = std::function<void(const std::string&)>;
  enum class Type { Int, Real };

  // An in-memory store with no file (save() does nothing).
  PrefStore();
  // A store kept in folder/prefs.json; loads it now.
  explicit PrefStore(std::string folder, Report report = {});

  // Opens folder/prefs.json, replacing the values in memory with the file's.
  void open(std::string folder);
  void setReport(Report report) { report_ = std::move(report); }
  // The file's path ("" for an in-memory store).
  const std::string& path() const { return path_; }

  bool hasKey(std::string_view key) const;
  // The type a key holds, if present.
  std::optional<Type> typeOf(std::string_view key) const;
  // 0 when absent or when the key holds a real.
  int32_t getInt(std::string_view key) const;
  // 0 when absent or when the key holds an int.
  float getReal(std::string_view key) const;
  // Writing a key with the other type replaces it.
  void setInt(std::string_view key, int32_t value);
  void setReal(std::string_view key, float value);
  void deleteKey(std::string_view key);
  void clear();

  // Changed since the last successful save.
  bool dirty() const { return dirty_; }
  // Saves if changed; returns false when the save failed (reported once).
  bool save();
  // Saves when changed (the end of every frame).
  void saveIfDirty() {
    if (dirty_) save();
  }

 private:
  struct Value {
    Type type;
    int32_t i;
    float r;
  };
  void load();
  void reportOnce(const std::string& what);

  std::string folder_;
  std::string path_;
  Report report_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool writeFailureReported_ = false;
};

}  // namespace engine
