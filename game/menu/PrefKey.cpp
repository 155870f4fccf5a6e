/*
 * Maps a typed key onto the store's separate int and real accessors, choosing between them at
 * compile time from T, so a key can't reach the accessor of the other type.
 */
#include "game/menu/PrefKey.h"

namespace game {

template <class T>
bool PrefKey<T>::isIn(const engine::PrefStore& store) const {
  return store.hasKey(name_);
}

template <class T>
T PrefKey<T>::read(const engine::PrefStore& store) const {
  if constexpr (std::is_same_v<T, int32_t>)
    return store.getInt(name_);
  else
    return store.getReal(name_);
}

template <class T>
void PrefKey<T>::write(engine::PrefStore& store, T value) const {
  if constexpr (std::is_same_v<T, int32_t>)
    store.setInt(name_, value);
  else
    store.setReal(name_, value);
}

template <class T>
void PrefKey<T>::writeIfAbsent(engine::PrefStore& store, T value) const {
  if (!isIn(store)) write(store, value);
}

// The header declares both instantiations extern, so their out-of-line members come from here
// alone.
template class PrefKey<int32_t>;
template class PrefKey<float>;

}  // namespace game
