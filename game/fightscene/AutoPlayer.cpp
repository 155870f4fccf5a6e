#include "game/fightscene/AutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ai/AIControlInput.h"
#include "game/fighter/User_Stats.h"
#include "game/match/FKManage.h"

namespace game {

namespace {
// A corner's name in the results' titles: a long one would not fit at the titles' size.
constexpr float kTitleSize = 52.0f;
}  // namespace

void AutoPlayer::onFrame() {
  const FKManage* director = gameObject().getComponent<FKManage>();
  if (director && !named_ && !director->Player2Name.empty()) nameCorners(*director);
  engine::GameObject* player = director ? director->LocalPlayer : nullptr;
  auto* ai = player ? player->getComponent<AIControlInput>() : nullptr;
  if (!ai) return;
  // The director has just set the keyboard step from the control scheme; the AI steers instead.
  if (auto* stats = player->getComponent<User_Stats>()) stats->SetInput = false;
  ai->enabled = director->RoundStarted;
}

void AutoPlayer::nameCorners(const FKManage& director) {
  named_ = true;
  const std::string names[2] = {FKManage::upper(director.Player1Name), FKManage::upper(director.Player2Name)};
  for (std::size_t k = 0; k < 2; ++k) {
    if (engine::Text* t = Titles[k]) {
      t->text = names[k] + " WINS";
      t->fontSize = kTitleSize;
    }
    if (engine::Text* h = Headers[k]) h->text = k == 0 ? "LEFT" : "RIGHT";
  }
}

}  // namespace game
