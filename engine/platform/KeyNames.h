#pragma once
#include <string_view>

namespace engine {

// The one table between physical controls and the names that input bindings use
// (assets/input/bindings.json, InputBindings::defaults). Keys are named by their position on
// a US keyboard (scancodes), so WASD stays under the left hand on every layout.
//   keys:      "A".."Z", "0".."9", "Left" "Right" "Up" "Down", "Space" "Return" "Escape"
//              "Tab" "Backspace" "LeftShift" "RightShift" "LeftCtrl" "RightCtrl"
//              "LeftAlt" "RightAlt" "F1".."F12"
//   pad:       "Pad.A" "Pad.B" "Pad.X" "Pad.Y" "Pad.Back" "Pad.Guide" "Pad.Start"
//              "Pad.LeftStick" "Pad.RightStick" "Pad.LeftShoulder" "Pad.RightShoulder"
//              "Pad.DPadUp" "Pad.DPadDown" "Pad.DPadLeft" "Pad.DPadRight"
//   analog:    "Pad.LeftX" "Pad.LeftY" "Pad.RightX" "Pad.RightY" (in [-1, 1], +Y down as SDL
//              reports it), "Pad.LeftTrigger" "Pad.RightTrigger" (in [0, 1])
// Each function returns "" for a control that has no name (the event is then ignored).

// name of an SDL_Scancode value
std::string_view keyName(int sdlScancode);
// name of an SDL_GameControllerButton value
std::string_view padButtonName(int sdlControllerButton);
// name of an SDL_GameControllerAxis value
std::string_view padAxisName(int sdlControllerAxis);

}  // namespace engine
