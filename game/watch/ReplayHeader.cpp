/*
 * Copies a preference store's values into typed records and back, so a replay can start from the
 * progress its recording had.
 */
#include "game/watch/ReplayHeader.h"

#include "engine/prefs/PrefStore.h"

namespace game {

std::vector<ReplayHeader::Saved> ReplayHeader::progressOf(const engine::PrefStore& store) {
  std::vector<Saved> out;
  for (const std::string& key : store.keys()) {
    Saved s;
    s.key = key;
    s.isReal = store.typeOf(key) == engine::PrefStore::Type::Real;
    // The field not chosen keeps its 0, so the defaulted operator== still works.
    if (s.isReal)
      s.realValue = store.getReal(key);
    else
      s.intValue = store.getInt(key);
    out.push_back(std::move(s));
  }
  return out;
}

void ReplayHeader::restoreProgress(engine::PrefStore& store) const {
  // Without this, keys that progress lacks would survive the restore.
  store.clear();
  for (const Saved& s : progress) {
    if (s.isReal)
      store.setReal(s.key, s.realValue);
    else
      store.setInt(s.key, s.intValue);
  }
}

}  // namespace game
