/*
 * Walks a parsed JSON document and turns its values into C++ ones, throwing an AssetError with
 * file and path at the first thing that does not fit. at() steps to a child and returns a new
 * cursor whose path is longer by that step, while the value methods check the node's kind before
 * converting it. Failures go through fail(), which does not return, so the code after a check can
 * rely on it.
 */
#include "engine/anim/JsonCursor.h"

#include <cmath>

#include "engine/anim/AssetError.h"
#include "engine/core/MathUtil.h"

namespace engine {

namespace {
std::string kindName(const nlohmann::json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a bool";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "an array";
  return "an object";
}
}  // namespace

JsonCursor::JsonCursor(const nlohmann::json& node, const std::string& file, std::string path)
    : node_(&node), file_(&file), path_(std::move(path)) {}

void JsonCursor::fail(const std::string& reason) const { throw AssetError(*file_, path_, reason); }

// False for a node that is not an object, without failing. A key whose value is null counts as
// present.
bool JsonCursor::has(std::string_view key) const {
  return node_->is_object() && node_->find(key) != node_->end();
}

// The root's path is empty and gets no dot: "states" below the root, but "states[2].name" for a
// key inside an element.
std::string JsonCursor::childPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

JsonCursor JsonCursor::at(std::string_view key) const {
  if (!node_->is_object()) fail("expected an object, found " + kindName(*node_));
  auto it = node_->find(key);
  if (it == node_->end()) fail("missing required key \"" + std::string(key) + "\"");
  return JsonCursor(*it, *file_, childPath(key));
}

JsonCursor JsonCursor::at(std::size_t index) const {
  if (!node_->is_array()) fail("expected an array, found " + kindName(*node_));
  // The const operator[] of the JSON library does not check the index itself, so this has to come
  // first.
  if (index >= node_->size()) fail("index " + std::to_string(index) + " is past the end of the array");
  return JsonCursor((*node_)[index], *file_, path_ + "[" + std::to_string(index) + "]");
}

// Looks only for keys that are not allowed; a missing one passes here and is caught by at(). The
// fault is reported at the unknown key's own path, so a misspelt optional key is not silently
// skipped.
void JsonCursor::expectObject(std::initializer_list<std::string_view> allowedKeys) const {
  if (!node_->is_object()) fail("expected an object, found " + kindName(*node_));
  for (auto it = node_->begin(); it != node_->end(); ++it) {
    bool known = false;
    for (std::string_view k : allowedKeys) known = known || it.key() == k;
    if (known) continue;
    std::string list;
    for (std::string_view k : allowedKeys) list += (list.empty() ? "" : ", ") + std::string(k);
    JsonCursor(*it, *file_, childPath(it.key())).fail("unknown key \"" + it.key() + "\" (known keys: " + list + ")");
  }
}

std::size_t JsonCursor::arraySize() const {
  if (!node_->is_array()) fail("expected an array, found " + kindName(*node_));
  return node_->size();
}

float JsonCursor::number() const {
  if (!node_->is_number()) fail("expected a number, found " + kindName(*node_));
  double v = node_->get<double>();
  // The limit lies just below the largest float, about 3.4e38, so the cast stays finite.
  if (!std::isfinite(v) || std::fabs(v) > 3.0e38) fail("number out of range");
  return static_cast<float>(v);
}

// The range is closed and is checked after the value has become a float.
float JsonCursor::number(float minValue, float maxValue) const {
  float v = number();
  if (v < minValue || v > maxValue) {
    fail("value " + std::to_string(v) + " is outside [" + std::to_string(minValue) + ", " + std::to_string(maxValue) + "]");
  }
  return v;
}

int JsonCursor::integer() const {
  // Goes by how the number is written: 2 passes, 2.0 is a floating-point number and fails.
  if (!node_->is_number_integer()) fail("expected an integer, found " + kindName(*node_));
  long long v = node_->get<long long>();
  if (v < -2147483647LL - 1 || v > 2147483647LL) fail("integer out of the 32-bit range");
  return static_cast<int>(v);
}

bool JsonCursor::boolean() const {
  if (!node_->is_boolean()) fail("expected true or false, found " + kindName(*node_));
  return node_->get<bool>();
}

std::string JsonCursor::string() const {
  if (!node_->is_string()) fail("expected a string, found " + kindName(*node_));
  std::string s = node_->get<std::string>();
  if (s.empty()) fail("expected a non-empty string");
  return s;
}

glm::vec2 JsonCursor::vec2() const {
  if (arraySize() != 2) fail("expected 2 numbers [x, y]");
  return {at(std::size_t{0}).number(), at(1).number()};
}

glm::vec3 JsonCursor::vec3() const {
  if (arraySize() != 3) fail("expected 3 numbers [x, y, z]");
  return {at(std::size_t{0}).number(), at(1).number(), at(2).number()};
}

// Ignores other keys, so a rotation can sit among an object's other settings; rotationObject() is
// the strict form.
glm::quat JsonCursor::rotationKeys() const {
  bool e = has("euler"), q = has("quat");
  if (e == q) fail("needs exactly one of \"euler\" (degrees) or \"quat\" ([x, y, z, w])");
  if (e) {
    glm::vec3 d = at("euler").vec3();
    return eulerDegrees(d.x, d.y, d.z);
  }
  JsonCursor c = at("quat");
  if (c.arraySize() != 4) c.fail("expected 4 numbers [x, y, z, w]");
  // The file gives x, y, z, w, but this glm constructor takes w first, hence index 3 in front.
  glm::quat r(c.at(3).number(), c.at(std::size_t{0}).number(), c.at(1).number(), c.at(2).number());
  float len = glm::length(r);
  // Checked before the division below. Other lengths are scaled to 1: [0, 0, 0, 2] becomes the
  // identity with w = 1.
  if (!(len > 1e-6f)) c.fail("a rotation quaternion cannot be zero");
  return r / len;
}

glm::quat JsonCursor::rotationObject() const {
  expectObject({"euler", "quat"});
  return rotationKeys();
}

// The fallback stands in for an absent key only; a value of the wrong kind, null included, still
// fails.
float JsonCursor::numberOr(std::string_view key, float fallback) const {
  return has(key) ? at(key).number() : fallback;
}

bool JsonCursor::booleanOr(std::string_view key, bool fallback) const {
  return has(key) ? at(key).boolean() : fallback;
}

}  // namespace engine
