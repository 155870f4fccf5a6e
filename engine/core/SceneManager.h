#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;
class World;

using SceneBuilder = std::function<void(World&)>;

// An asynchronous scene load. Its progress is 0 when asked for, rests at 0.9 once the scene is
// ready, and becomes 1 with done() when the scene has been activated, which happens at the
// start of the first frame after it is ready in which allowSceneActivation is true.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool done() const { return done_; }
  bool allowSceneActivation = true;
  int buildIndex() const { return index_; }

 private:
  friend class SceneManager;
  int index_ = -1;
  float progress_ = 0.0f;
  bool ready_ = false;
  bool done_ = false;
};

// The scenes the game can load, each a builder registered under a build index and a name.
class SceneManager {
 public:
  // Registers a scene. Throws std::invalid_argument when the index or name is taken.
  void add(int buildIndex, std::string name, SceneBuilder builder);

  // Errors go to this log (the world's); without one they are dropped.
  explicit SceneManager(Log* log = nullptr) : log_(log) {}

  // Loads a scene at the start of the next frame (replacing any earlier request) and returns
  // true. A name or index that is not registered logs an error naming it and the registered
  // scenes, changes nothing (an earlier request stays) and returns false.
  bool load(std::string_view name);
  bool load(int buildIndex);
  // Starts an asynchronous load; an unregistered scene logs the same error, starts nothing
  // and gives nullptr.
  std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadAsync(int buildIndex);

  // The scene last activated (-1 and "" before any); a scene is active from the start of its
  // build.
  int activeIndex() const { return active_; }
  std::string activeName() const;
  bool hasScene(std::string_view name) const;
  bool hasScene(int buildIndex) const;
  std::size_t sceneCount() const { return scenes_.size(); }
  // How many scene loads have completed (counted from the start of each build).
  int loadsCompleted() const { return loads_; }

 private:
  friend class World;
  struct Entry {
    int index;
    std::string name;
    SceneBuilder builder;
  };
  // nullptr, after logging why, when there is none such.
  const Entry* byName(std::string_view name) const;
  const Entry* byIndex(int index) const;
  const Entry& registered(int index) const;
  void unknown(const std::string& what) const;
  std::string listScenes() const;
  // Called by the world at the start of a frame: returns the scene to build now, or nullptr.
  const Entry* takeDue();
  void activated(const Entry& e);

  Log* log_;
  std::vector<Entry> scenes_;
  int pendingSync_ = -1;
  std::vector<std::shared_ptr<AsyncLoad>> pendingAsync_;
  int active_ = -1;
  int loads_ = 0;
};

}  // namespace engine
