/*
 * Turns SDL's numeric codes for keys, pad buttons and pad axes into binding names by scanning one
 * of three constant tables from front to back. The three public functions differ only in the table
 * they pass and the enum they cast to; one shared template does the search. The tables are fixed
 * at compile time, so the calls need no set-up or order, and a returned view points at a string
 * literal that lives as long as the program.
 */
#include "engine/platform/KeyNames.h"

#include <SDL2/SDL.h>

#include <array>
#include <utility>

namespace engine {

namespace {

// Codes are unique here but names are not: Return and keypad Enter both give "Return", and Escape
// and AC_BACK both give "Escape". Two keys can thus arrive under one name, and a name cannot be
// turned back into a single code.
constexpr std::pair<SDL_Scancode, std::string_view> kKeys[] = {
    {SDL_SCANCODE_A, "A"}, {SDL_SCANCODE_B, "B"}, {SDL_SCANCODE_C, "C"}, {SDL_SCANCODE_D, "D"},
    {SDL_SCANCODE_E, "E"}, {SDL_SCANCODE_F, "F"}, {SDL_SCANCODE_G, "G"}, {SDL_SCANCODE_H, "H"},
    {SDL_SCANCODE_I, "I"}, {SDL_SCANCODE_J, "J"}, {SDL_SCANCODE_K, "K"}, {SDL_SCANCODE_L, "L"},
    {SDL_SCANCODE_M, "M"}, {SDL_SCANCODE_N, "N"}, {SDL_SCANCODE_O, "O"}, {SDL_SCANCODE_P, "P"},
    {SDL_SCANCODE_Q, "Q"}, {SDL_SCANCODE_R, "R"}, {SDL_SCANCODE_S, "S"}, {SDL_SCANCODE_T, "T"},
    {SDL_SCANCODE_U, "U"}, {SDL_SCANCODE_V, "V"}, {SDL_SCANCODE_W, "W"}, {SDL_SCANCODE_X, "X"},
    {SDL_SCANCODE_Y, "Y"}, {SDL_SCANCODE_Z, "Z"},
    {SDL_SCANCODE_0, "0"}, {SDL_SCANCODE_1, "1"}, {SDL_SCANCODE_2, "2"}, {SDL_SCANCODE_3, "3"},
    {SDL_SCANCODE_4, "4"}, {SDL_SCANCODE_5, "5"}, {SDL_SCANCODE_6, "6"}, {SDL_SCANCODE_7, "7"},
    {SDL_SCANCODE_8, "8"}, {SDL_SCANCODE_9, "9"},
    {SDL_SCANCODE_LEFT, "Left"}, {SDL_SCANCODE_RIGHT, "Right"}, {SDL_SCANCODE_UP, "Up"},
    {SDL_SCANCODE_DOWN, "Down"}, {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_RETURN, "Return"},
    {SDL_SCANCODE_KP_ENTER, "Return"}, {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"}, {SDL_SCANCODE_AC_BACK, "Escape"},
    {SDL_SCANCODE_LSHIFT, "LeftShift"}, {SDL_SCANCODE_RSHIFT, "RightShift"},
    {SDL_SCANCODE_LCTRL, "LeftCtrl"}, {SDL_SCANCODE_RCTRL, "RightCtrl"},
    {SDL_SCANCODE_LALT, "LeftAlt"}, {SDL_SCANCODE_RALT, "RightAlt"},
    {SDL_SCANCODE_F1, "F1"}, {SDL_SCANCODE_F2, "F2"}, {SDL_SCANCODE_F3, "F3"}, {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"}, {SDL_SCANCODE_F6, "F6"}, {SDL_SCANCODE_F7, "F7"}, {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"}, {SDL_SCANCODE_F10, "F10"}, {SDL_SCANCODE_F11, "F11"}, {SDL_SCANCODE_F12, "F12"},
};

// The "Pad." prefix keeps a pad button apart from the key of the same letter: "Pad.A" against "A".
constexpr std::pair<SDL_GameControllerButton, std::string_view> kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "Pad.A"},
    {SDL_CONTROLLER_BUTTON_B, "Pad.B"},
    {SDL_CONTROLLER_BUTTON_X, "Pad.X"},
    {SDL_CONTROLLER_BUTTON_Y, "Pad.Y"},
    {SDL_CONTROLLER_BUTTON_BACK, "Pad.Back"},
    {SDL_CONTROLLER_BUTTON_GUIDE, "Pad.Guide"},
    {SDL_CONTROLLER_BUTTON_START, "Pad.Start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Pad.LeftStick"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Pad.RightStick"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Pad.LeftShoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Pad.RightShoulder"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "Pad.DPadUp"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Pad.DPadDown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Pad.DPadLeft"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Pad.DPadRight"},
};

// SDL counts buttons and axes in separate enums that both start at 0, so one number can stand for
// a button and for an axis; that is why they cannot share a table.
constexpr std::pair<SDL_GameControllerAxis, std::string_view> kPadAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, "Pad.LeftX"},
    {SDL_CONTROLLER_AXIS_LEFTY, "Pad.LeftY"},
    {SDL_CONTROLLER_AXIS_RIGHTX, "Pad.RightX"},
    {SDL_CONTROLLER_AXIS_RIGHTY, "Pad.RightY"},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, "Pad.LeftTrigger"},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Pad.RightTrigger"},
};

// The first entry with an equal code wins, so a code entered twice would keep its earlier name.
template <class Table, class Code>
std::string_view lookUp(const Table& table, Code code) {
  for (const auto& [c, name] : table)
    if (c == code) return name;
  // A code that is in no entry ends here, as an empty view.
  return {};
}

}  // namespace

std::string_view keyName(int sdlScancode) { return lookUp(kKeys, static_cast<SDL_Scancode>(sdlScancode)); }
std::string_view padButtonName(int sdlControllerButton) {
  return lookUp(kPadButtons, static_cast<SDL_GameControllerButton>(sdlControllerButton));
}
std::string_view padAxisName(int sdlControllerAxis) {
  // SDL_CONTROLLER_AXIS_INVALID (-1) matches no entry and so gives the empty name.
  return lookUp(kPadAxes, static_cast<SDL_GameControllerAxis>(sdlControllerAxis));
}

}  // namespace engine
