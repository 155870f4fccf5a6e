#pragma once

namespace game {

// How the player steers the fighter in the fight scene.
enum class ControlSetUp {
  Keyboard = 0,  // the fighter reads the named axes and buttons itself; keyboard help shown
  Mobile = 1,    // the director feeds it from the joystick and the on-screen buttons
};

}  // namespace game
