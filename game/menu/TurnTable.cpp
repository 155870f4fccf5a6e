/*
 * Adds a yaw scaled by frame time to the local rotation; multiplying on the left turns about the
 * parent's Y axis.
 */
#include "game/menu/TurnTable.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void TurnTable::onFrame() {
  const float degrees = DegreesPerSecond * world().time().deltaTime;
  transform().setLocalRotation(engine::eulerDegrees(0.0f, degrees, 0.0f) * transform().localRotation());
}

}  // namespace game
