/*
 * Drains SDL's event queue once per Input phase and hands the result to Input as named keys,
 * analog values and pointer events. The pump keeps its own record of what is down (pad buttons,
 * moved axes, the mouse button, finger slots), which lets it release a pad that is unplugged and
 * drop lifts that no longer match a press. Losing the focus clears that record together with
 * Input's, and the two have to stay in step. Pads are handled once startPads has run, from the
 * constructor or later.
 */
#include "engine/platform/EventPump.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/platform/KeyNames.h"
#include "engine/platform/Window.h"

namespace engine {

namespace {
// One constant for start and quit, because SDL counts subsystem starts and the destructor must
// give back exactly what startPads took.
constexpr Uint32 kPadSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
}

EventPump::EventPump(Window* window, bool padsNow) : window_(window) {
  // Fingers arrive as touches of their own; the mouse events SDL would make of them would
  // count every finger twice, and the mouse SDL would make of touches the same.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("could not start SDL's event subsystem: ") + SDL_GetError());
  if (padsNow) startPads();
}

void EventPump::startPads() {
  if (padsStarted_) return;
  if (SDL_InitSubSystem(kPadSubsystems) != 0)
    throw std::runtime_error(std::string("could not start SDL's game controller subsystem: ") + SDL_GetError());
  // Pads plugged in before arrive as SDL_CONTROLLERDEVICEADDED events on the next pump.
  padsStarted_ = true;
}

EventPump::~EventPump() {
  // Controllers are closed while their subsystem is still running.
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
  if (padsStarted_) SDL_QuitSubSystem(kPadSubsystems);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void EventPump::onPhase(World& world, FramePhase phase) {
  if (phase != FramePhase::Input) return;
  // Pumped before the flag is read, so a close event from this pump reaches the world in the same
  // frame.
  pump(world.input());
  // The close button ends the game the way a quit asked by a component does.
  if (quitRequested_) world.requestQuit();
}

float EventPump::pixelScaleX() const {
  if (!window_) return 1.0f;
  glm::ivec2 s = window_->size(), d = window_->drawableSize();
  // Mouse positions come in window units, which are larger than pixels on a high-density screen: a
  // 1280-wide window with a 2560-wide drawable gives 2, so x 100 becomes 200. A width of zero
  // falls back to 1 instead of dividing by it.
  return s.x > 0 ? float(d.x) / float(s.x) : 1.0f;
}

float EventPump::pixelScaleY() const {
  if (!window_) return 1.0f;
  glm::ivec2 s = window_->size(), d = window_->drawableSize();
  return s.y > 0 ? float(d.y) / float(s.y) : 1.0f;
}

int EventPump::fingerSlot(int64_t fingerId, bool allocate) {
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end()) return it->second;
  // Negative so the caller can tell it from a slot, and different from kMousePointerId, which is
  // -1.
  if (!allocate) return -2;
  // The lowest id no finger now down uses, so ids stay small and stable for a touch.
  int slot = 0;
  for (;;) {
    // With slots 0 and 1 down, lifting 0 frees it; the next finger takes 0 while the other keeps
    // 1.
    bool used = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == slot; });
    if (!used) break;
    ++slot;
  }
  fingers_[fingerId] = slot;
  return slot;
}

void EventPump::handleKey(Input& input, int scancode, bool down, bool repeat, uint16_t mods) {
  if (down && window_) {
    bool altEnter = (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && (mods & KMOD_ALT);
    if (scancode == SDL_SCANCODE_F11 || altEnter) {
      // Holding the keys toggles once, and their repeats are swallowed by the return below.
      // Without a window, F11 and Alt+Enter are handled as ordinary keys.
      if (!repeat) window_->toggleFullscreen();
      return;
    }
  }
  if (repeat) return;
  std::string_view name = keyName(scancode);
  if (name.empty()) return;
  down ? input.keyDown(name) : input.keyUp(name);
}

void EventPump::openController(Input&, int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  // The device index belongs to the added event alone; button, axis and removal events carry the
  // instance id, so that is the map's key.
  int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (controllers_.count(id)) {
    SDL_GameControllerClose(c);  // the open reference we already hold is enough
    return;
  }
  controllers_[id] = Pad{c, {}, {}};
}

void EventPump::closeController(Input& input, int32_t instanceId) {
  auto it = controllers_.find(instanceId);
  if (it == controllers_.end()) return;
  // An unplugged pad cannot be counted on to send its own releases, so held buttons are lifted and
  // moved axes centred here, before the record of them is erased.
  for (const auto& k : it->second.held) input.keyUp(k);
  for (const auto& a : it->second.analogs) input.setAnalog(a, 0.0f);
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
  controllers_.erase(it);
}

void EventPump::pump(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        handleKey(input, e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0, e.key.keysym.mod);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        openController(input, e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        closeController(input, e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        auto it = controllers_.find(e.cbutton.which);
        std::string_view name = padButtonName(e.cbutton.button);
        if (it == controllers_.end() || name.empty()) break;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
          it->second.held.emplace(name);
          input.keyDown(name);
        } else {
          it->second.held.erase(std::string(name));
          input.keyUp(name);
        }
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        auto it = controllers_.find(e.caxis.which);
        std::string_view name = padAxisName(e.caxis.axis);
        if (it == controllers_.end() || name.empty()) break;
        // The axis range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it
        // back. 16384 gives about 0.5.
        float v = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        it->second.analogs.emplace(name);
        input.setAnalog(name, v);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // The id test drops mouse events that SDL made from a touch; the finger events already
        // cover those.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Lets through real changes only. After a focus loss has reset mouseDown_, the late
        // button-up matches the stored false and is dropped, as releaseAll already ended that
        // press.
        if (down == mouseDown_) break;
        mouseDown_ = down;
        glm::vec2 p{float(e.button.x) * pixelScaleX(), float(e.button.y) * pixelScaleY()};
        input.pointer({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, kMousePointerId, p});
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        glm::vec2 p{float(e.motion.x) * pixelScaleX(), float(e.motion.y) * pixelScaleY()};
        input.pointer({PointerEvent::Type::Move, kMousePointerId, p});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        glm::ivec2 d = window_ ? window_->drawableSize() : glm::ivec2(1, 1);
        // Finger positions run from 0 to 1 across the window, so 0.5 on a 1080-pixel width is 540.
        // Without a window the size is 1 by 1 and they stay fractions.
        glm::vec2 p{e.tfinger.x * float(d.x), e.tfinger.y * float(d.y)};
        int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) break;  // motion or lift of a finger whose down we never saw
        PointerEvent::Type type = e.type == SDL_FINGERDOWN   ? PointerEvent::Type::Down
                                  : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                           : PointerEvent::Type::Move;
        input.pointer({type, slot, p});
        // The slot is freed after the Up has been sent with it, so the next finger down may reuse
        // the number.
        if (type == PointerEvent::Type::Up) fingers_.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_WINDOWEVENT:
#ifdef __EMSCRIPTEN__
        // A page that is hidden (another tab, the phone's home screen) may keep its focus:
        // being out of sight counts as being away.
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN) e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        if (e.window.event == SDL_WINDOWEVENT_SHOWN) e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
#endif
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          focused_ = false;
          // Input lets everything go at once, so the records below are emptied without sending
          // releases of their own. Clearing fingers_ makes later motion or lifts of those fingers
          // get a negative slot and be ignored.
          input.releaseAll();
          if (mouseDown_) mouseDown_ = false;
          fingers_.clear();
          for (auto& [id, pad] : controllers_) {
            // The pads themselves stay open: they are still plugged in, and no new added event
            // would bring them back.
            pad.held.clear();
            pad.analogs.clear();
          }
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          focused_ = true;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
