#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

template <class T>
T& UiKit::element(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size) const {
  T& e = world_.create(name, parent).template addComponent<T>();
  e.anchorMin = e.anchorMax = e.pivot = anchor;
  e.position = position;
  e.size = size;
  return e;
}

}  // namespace game
