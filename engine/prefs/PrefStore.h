#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Persistent typed values by string key: each key holds one 32-bit int or one 32-bit real.
// Reads of absent keys give 0 (and never create the key). Writes mark the store changed; the
// world saves it at the end of that frame (save()): a temporary file is written, flushed and
// renamed over the old one and the folder is synced, so a crash leaves the old or the new
// values, never a broken file.
//
// The file is folder/prefs.json:
//   {"version": 1, "ints": {"Coins": 1100}, "reals": {"Specifacations1": 20.0}}
// Reals that are not finite are written as the strings "NaN", "Infinity" and "-Infinity".
//
// Bad files lose nothing silently: a file that cannot be read or parsed (truncated, not JSON,
// another version, a value of the wrong kind, a key in both sections) is moved aside to
// "<file>.corrupt-<n>" (the first n not taken), reported once through the report callback
// with its path and the reason, and the store starts empty; the next save writes a good file.
// If it cannot be moved aside, that is reported too and the store keeps to memory for the
// rest of the session rather than write over it. A folder that cannot be written is reported
// once; the values stay in memory and every later save tries again (a success after a failure
// is reported too).
//
// A save writes "<file>.tmp" first. One left behind by a save that was cut short (the process
// killed before its rename) holds nothing the file lacks, so open() removes it and says so
// through the note callback; nothing else in the folder is touched.
class PrefStore {
 public:
  using Report = std::function<void(const std::string&)>;
  enum class Type { Int, Real };

  // An in-memory store with no file (save() does nothing).
  PrefStore();
  // A store kept in folder/prefs.json; loads it now.
  explicit PrefStore(std::string folder, Report report = {});

  // Opens folder/prefs.json, replacing the values in memory with the file's (none when it is
  // missing or bad; see above). The folder is created at the first save.
  void open(std::string folder);
  void setReport(Report report) { report_ = std::move(report); }
  // Lines that only help look into a problem later (a leftover temporary file removed): the
  // world sends them to its log at debug level. None by default.
  void setNote(Report note) { note_ = std::move(note); }
  // Called after every save that wrote the file (not for an in-memory store): where the file
  // system is itself a copy (the web page's, kept in the browser's storage), the copy is
  // brought up to date from here. None by default.
  void setSaved(std::function<void()> saved) { saved_ = std::move(saved); }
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
  // Every key held, in byte order of the keys.
  std::vector<std::string> keys() const;
  void clear();

  // Changed since the last successful save.
  bool dirty() const { return dirty_; }
  // Writes the file now; returns false when that failed (reported once until a save works).
  bool save();
  // False after a failed save, until one works.
  bool lastSaveOk() const { return !writeFailureReported_; }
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
  void removeLeftoverTemp();
  void reportOnce(const std::string& what);

  std::string folder_;
  std::string path_;
  Report report_;
  Report note_;
  std::function<void()> saved_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool writeFailureReported_ = false;
  bool memoryOnly_ = false;  // a bad file could not be moved aside: never write over it
};

}  // namespace engine
