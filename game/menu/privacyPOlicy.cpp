/*
 * Decides at creation whether consent is already stored; that path and a later privacy_accept meet
 * in leave, which swaps the screens and schedules menue.
 */
#include "game/menu/privacyPOlicy.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuProgress.h"
#include "game/menu/PrefKeys.h"

namespace game {

void privacyPOlicy::onCreate() {
  engine::PrefStore& prefs = world().prefs();
  PrefKeys::kNext.write(prefs, 0);
  PrefKeys::kPrivacy.writeIfAbsent(prefs, 0);
  // The full int range leaves nothing to clamp, so the repair can only round a stored real.
  if (repairSavedInt(prefs, world().log(), PrefKeys::kPrivacy.name(), INT32_MIN, INT32_MAX) != 1) return;
  leave();
}

void privacyPOlicy::privacy_accept() {
  PrefKeys::kPrivacy.write(world().prefs(), 1);
  leave();
}

void privacyPOlicy::leave() {
  if (pravacy_policy) pravacy_policy->setActive(false);
  if (loadong) loadong->setActive(true);
  // Scheduled by name, so the string has to match the entry in kMessages.
  invoke("menue", kMenuDelay);
}

void privacyPOlicy::read_more() {
  std::string error = "no URL opener";
  if (Opener && Opener->open(PolicyAddress, &error)) return;
  world().log().warning("privacyPOlicy: could not open " + PolicyAddress + ": " + error);
  if (AddressText) AddressText->text = PolicyAddress;
}

void privacyPOlicy::menue() {
  world().time().timeScale = 1.0f;
  world().scenes().load(kMenuScene);
}

}  // namespace game
