#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {

// A read position inside a parsed content file: the node, its JSON path and the file name,
// so that every fault can be reported as AssetError(file, path, reason). The document and the
// file name must outlive the cursor. Every accessor that finds the wrong kind of value, a
// missing key or a value out of range throws AssetError naming this place.
class JsonCursor {
 public:
  JsonCursor(const nlohmann::json& node, const std::string& file, std::string path = {});

  const std::string& path() const { return path_; }
  const std::string& file() const { return *file_; }
  const nlohmann::json& node() const { return *node_; }

  [[noreturn]] void fail(const std::string& reason) const;

  bool isNull() const { return node_->is_null(); }
  bool has(std::string_view key) const;
  // The value at key (required), or at index of an array.
  JsonCursor at(std::string_view key) const;
  JsonCursor at(std::size_t index) const;
  // The place a key would have, for faults about a value that is missing or elsewhere.
  std::string childPath(std::string_view key) const;

  // Kind checks: the node must be an object (with only these keys) or an array.
  void expectObject(std::initializer_list<std::string_view> allowedKeys) const;
  std::size_t arraySize() const;  // fails unless an array

  float number() const;                               // any finite JSON number
  float number(float minValue, float maxValue) const;  // within [min, max]
  int integer() const;
  bool boolean() const;
  std::string string() const;  // non-empty
  glm::vec2 vec2() const;      // [x, y]
  glm::vec3 vec3() const;      // [x, y, z]
  // {"euler": [x, y, z]} in degrees (Z, then X, then Y) or {"quat": [x, y, z, w]}.
  glm::quat rotationObject() const;
  // The rotation keyed inside this object under "euler" or "quat" (one of them is required).
  glm::quat rotationKeys() const;

  // Optional values: the default when the key is absent.
  float numberOr(std::string_view key, float fallback) const;
  bool booleanOr(std::string_view key, bool fallback) const;

 private:
  const nlohmann::json* node_;
  const std::string* file_;
  std::string path_;
};

}  // namespace engine
