/*
 * Deactivates the object it sits on; nothing here shows it again.
 */
#include "game/menu/CoveFalse.h"

#include "engine/core/GameObject.h"

namespace game {

void CoveFalse::offThis() { gameObject().setActive(false); }

}  // namespace game
