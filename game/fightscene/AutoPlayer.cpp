#include "game/fightscene/AutoPlayer.h"

#include "engine/core/GameObject.h"
#include "game/ai/AIControlInput.h"
#include "game/fighter/User_Stats.h"
#include "game/match/FKManage.h"

namespace game {

void AutoPlayer::onFrame() {
  const FKManage* director = gameObject().getComponent<FKManage>();
  engine::GameObject* player = director ? director->LocalPlayer : nullptr;
  auto* ai = player ? player->getComponent<AIControlInput>() : nullptr;
  if (!ai) return;
  // The director has just set the keyboard step from the control scheme; the AI steers instead.
  if (auto* stats = player->getComponent<User_Stats>()) stats->SetInput = false;
  ai->enabled = director->RoundStarted;
}

}  // namespace game
