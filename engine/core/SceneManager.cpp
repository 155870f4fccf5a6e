/*
 * Keeps the table of scenes and the requests to load them, without building one itself. A load
 * call only records a request after looking the scene up; takeDue later hands out at most one
 * entry per call, and activated then records it as current. Synchronous requests share one slot,
 * so the last wins, while asynchronous ones queue in order.
 */
#include "engine/core/SceneManager.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

void SceneManager::add(int buildIndex, std::string name, SceneBuilder builder) {
  for (auto& e : scenes_)
    if (e.index == buildIndex || e.name == name)
      throw std::invalid_argument("scene " + std::to_string(buildIndex) + " \"" + name +
                                  "\" is already registered; give each scene its own build index and name");
  scenes_.push_back({buildIndex, std::move(name), std::move(builder)});
}

std::string SceneManager::listScenes() const {
  std::string s;
  for (auto& e : scenes_) {
    if (!s.empty()) s += ", ";
    s += std::to_string(e.index) + " \"" + e.name + "\"";
  }
  return s.empty() ? "none" : s;
}

void SceneManager::unknown(const std::string& what) const {
  if (log_) log_->error("no scene " + what + " to load; registered scenes: " + listScenes() + "; the current scene stays");
}

// Logs on a miss, so callers need only test for null. The pointer leads into scenes_ and holds
// only until add next grows that vector.
const SceneManager::Entry* SceneManager::byName(std::string_view name) const {
  for (auto& e : scenes_)
    if (e.name == name) return &e;
  unknown("named \"" + std::string(name) + "\"");
  return nullptr;
}

const SceneManager::Entry* SceneManager::byIndex(int index) const {
  for (auto& e : scenes_)
    if (e.index == index) return &e;
  unknown("with build index " + std::to_string(index));
  return nullptr;
}

// Pending requests name registered scenes only, and scenes are never removed.
const SceneManager::Entry& SceneManager::registered(int index) const {
  for (auto& e : scenes_)
    if (e.index == index) return e;
  throw std::logic_error("scene " + std::to_string(index) + " vanished while a load of it was pending");
}

// Unlike byName, a miss here is silent, so it suits a plain question.
bool SceneManager::hasScene(std::string_view name) const {
  for (auto& e : scenes_)
    if (e.name == name) return true;
  return false;
}

bool SceneManager::hasScene(int index) const {
  for (auto& e : scenes_)
    if (e.index == index) return true;
  return false;
}

std::string SceneManager::activeName() const {
  for (auto& e : scenes_)
    if (e.index == active_) return e.name;
  return "";
}

bool SceneManager::load(std::string_view name) {
  const Entry* e = byName(name);
  // The index is kept rather than the entry's address, which an add before the next takeDue could
  // leave dangling.
  if (e) pendingSync_ = e->index;
  return e != nullptr;
}

bool SceneManager::load(int buildIndex) {
  const Entry* e = byIndex(buildIndex);
  if (e) pendingSync_ = e->index;
  return e != nullptr;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name) {
  const Entry* e = byName(name);
  return e ? loadAsync(e->index) : nullptr;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int buildIndex) {
  if (!byIndex(buildIndex)) return nullptr;
  auto op = std::make_shared<AsyncLoad>();
  op->index_ = buildIndex;
  pendingAsync_.push_back(op);
  return op;
}

const SceneManager::Entry* SceneManager::takeDue() {
  // A synchronous request goes first; queued asynchronous loads stay as they are for a later call.
  if (pendingSync_ >= 0) {
    int idx = pendingSync_;
    pendingSync_ = -1;
    return &registered(idx);
  }
  // Asynchronous loads are readied one frame, activated a later one, oldest first.
  for (auto& op : pendingAsync_) {
    // Readying uses up this call, so even a load with activation allowed needs a second call to be
    // handed out.
    if (!op->ready_) {
      op->ready_ = true;
      op->progress_ = 0.9f;
      return nullptr;
    }
    if (op->allowSceneActivation) {
      // op refers to an element of the vector being erased from; this copy keeps the load alive
      // and reachable for the writes below.
      auto taken = op;
      std::erase(pendingAsync_, taken);
      taken->progress_ = 1.0f;
      taken->done_ = true;
      return &registered(taken->index_);
    }
    // A ready load that may not activate yet holds back those queued behind it, which stay at
    // progress 0.
    return nullptr;
  }
  return nullptr;
}

// Separate from takeDue: until this runs, activeName still gives the previous scene.
void SceneManager::activated(const Entry& e) {
  active_ = e.index;
  ++loads_;
}

}  // namespace engine
