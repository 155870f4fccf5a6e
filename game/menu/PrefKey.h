#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/prefs/PrefStore.h"

namespace game {

// A saved-progress key: its exact, case-sensitive name and the one type of value it holds,
// int32_t ("int") or float ("real"). Reading and writing through the key keeps the type
// right; the store itself is the world's (world.prefs()), persisted by the engine.
template <class T>
class PrefKey {
  static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float>, "a saved value is an int32_t or a float");

 public:
  using Value = T;
  constexpr explicit PrefKey(std::string_view name) : name_(name) {}
  constexpr std::string_view name() const { return name_; }

  // The has-key test.
  bool isIn(const engine::PrefStore& store) const;
  // The stored value; 0 when absent (reading never creates the key).
  T read(const engine::PrefStore& store) const;
  void write(engine::PrefStore& store, T value) const;
  // Writes value only when the key is absent (a first-run default); a stored value stays.
  void writeIfAbsent(engine::PrefStore& store, T value) const;

 private:
  std::string_view name_;
};

extern template class PrefKey<int32_t>;
extern template class PrefKey<float>;

}  // namespace game
