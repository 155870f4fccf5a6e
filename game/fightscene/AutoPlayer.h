#pragma once
#include <array>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class FKManage;

// Lets the computer box for the player (watch mode): every frame, after the director's own
// frame step, the player's fighter stops reading the keyboard and its AIControlInput is on
// exactly while the director's round runs, the way the director switches the opponent's.
// Nobody plays a watched fight, so the screens speak of the corners by name: once the
// director has named the fighters, Titles (the win and the loss panel's) read "<NAME> WINS"
// for the player's corner and the opponent's, and Headers (the result rows') "LEFT" and
// "RIGHT", the sides of the screen the two corners box from.
//
// Sits on the director's object, added after its FKManage so that it runs after it. The
// player's fighter needs an AIControlInput; without one (or without the director) it does
// nothing. Titles and Headers are optional links (not owned).
class AutoPlayer : public engine::Component {
  ENGINE_COMPONENT(AutoPlayer)
 public:
  std::array<engine::Text*, 2> Titles{};   // win panel's, loss panel's
  std::array<engine::Text*, 2> Headers{};  // the player's corner, the opponent's

 protected:
  void onFrame() override;

 private:
  void nameCorners(const FKManage& director);
  bool named_ = false;
};

}  // namespace game
