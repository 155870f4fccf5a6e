/*
 * Waits for the record beside it to stop being alive, then swaps the live fighter for its body
 * within one frame. The links are checked once at start, which is why the frame step uses them
 * without null tests.
 */
#include "game/fighter/User_StateModifier.h"

#include <stdexcept>
#include <string>

#include "engine/core/MissingLink.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/fighter/User_Stats.h"

namespace game {

void User_StateModifier::onCreate() { US_Script = gameObject().getComponent<User_Stats>(); }

void User_StateModifier::onStart() {
  // A record added after this component is not there at creation, so the lookup is repeated before
  // the check below.
  if (!US_Script) US_Script = gameObject().getComponent<User_Stats>();
  constexpr const char* kFix = "set it in the scene builder before showing the fighter";
  engine::requireLink(*this, US_Script, "a User_Stats on the same object", "add the fighter record first");
  engine::requireLink(*this, Deadbody, "Deadbody (the fighter's body object)", kFix);
  engine::requireLink(*this, Player, "Player (the part of the fighter the body replaces)", kFix);
}

void User_StateModifier::onFrame() {
  if (US_Script->Alive) return;
  engine::Transform& body = Deadbody->transform();
  const engine::Transform& from = Player->transform();
  Deadbody->setActive(true);
  body.setPosition(from.position());
  body.setRotation(from.rotation());
  // The body must outlive the fighter's hierarchy, which is hidden next.
  body.detach(true);
  gameObject().setActive(false);
}

}  // namespace game
