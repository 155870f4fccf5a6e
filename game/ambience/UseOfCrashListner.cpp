/*
 * Starts crash listening at creation, then leaves installing the handlers to delayed calls by
 * name.
 */
#include "game/ambience/UseOfCrashListner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/CrashListener.h"

namespace game {

void UseOfCrashListner::onCreate() {
  world().keepAcrossScenes(gameObject());
  engine::CrashListener::instance().startListening(world());
  // The string must match the entry in kMessages, which maps it to the method.
  invoke("SetHandler", 1.0f);
  invoke("SetHandler", 3.0f);
}

void UseOfCrashListner::SetHandler() { engine::CrashListener::instance().setHandler(); }

}  // namespace game
