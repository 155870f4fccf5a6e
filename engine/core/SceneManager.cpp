#include "engine/core/SceneManager.h"

#include <stdexcept>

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

const SceneManager::Entry& SceneManager::byName(std::string_view name) const {
  for (auto& e : scenes_)
    if (e.name == name) return e;
  throw std::out_of_range("no scene named \"" + std::string(name) + "\"; registered scenes: " + listScenes());
}

const SceneManager::Entry& SceneManager::byIndex(int index) const {
  for (auto& e : scenes_)
    if (e.index == index) return e;
  throw std::out_of_range("no scene with build index " + std::to_string(index) + "; registered scenes: " + listScenes());
}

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

void SceneManager::load(std::string_view name) { pendingSync_ = byName(name).index; }
void SceneManager::load(int buildIndex) { pendingSync_ = byIndex(buildIndex).index; }

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name) { return loadAsync(byName(name).index); }

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int buildIndex) {
  byIndex(buildIndex);
  auto op = std::make_shared<AsyncLoad>();
  op->index_ = buildIndex;
  pendingAsync_.push_back(op);
  return op;
}

const SceneManager::Entry* SceneManager::takeDue() {
  if (pendingSync_ >= 0) {
    int idx = pendingSync_;
    pendingSync_ = -1;
    return &byIndex(idx);
  }
  // Asynchronous loads are readied one frame, activated a later one, oldest first.
  for (auto& op : pendingAsync_) {
    if (!op->ready_) {
      op->ready_ = true;
      op->progress_ = 0.9f;
      return nullptr;
    }
    if (op->allowSceneActivation) {
      auto taken = op;
      std::erase(pendingAsync_, taken);
      taken->progress_ = 1.0f;
      taken->done_ = true;
      return &byIndex(taken->index_);
    }
    return nullptr;
  }
  return nullptr;
}

void SceneManager::activated(const Entry& e) {
  active_ = e.index;
  ++loads_;
}

}  // namespace engine
