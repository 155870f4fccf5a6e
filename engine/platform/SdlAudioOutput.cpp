#include "engine/platform/SdlAudioOutput.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace engine {

SdlAudioOutput::~SdlAudioOutput() { close(); }

void SdlAudioOutput::callback(void* self, uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  const int frames = bytes / int(sizeof(float)) / out->channels_;
  out->pull_(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioOutput::open(int sampleRate, int channels, Pull pull) {
  close();
  error_.clear();
  if (!pull || channels < 1 || channels > 2 || sampleRate < 8000 || sampleRate > 384000) {
    error_ = "asked for " + std::to_string(sampleRate) + " Hz in " + std::to_string(channels) +
             " channels, which this output does not play";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("no audio driver: ") + SDL_GetError();
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(channels);
  // About 10 ms a block: short enough for a punch to sound on the frame it lands.
#ifdef __EMSCRIPTEN__
  // The page mixes on its main thread between frames: a block must outlast a slow frame.
  want.samples = 2048;
#else
  want.samples = static_cast<Uint16>(sampleRate >= 88200 ? 1024 : 512);
#endif
  want.callback = &SdlAudioOutput::callback;
  want.userdata = this;
  pull_ = std::move(pull);
  channels_ = channels;
  rate_ = sampleRate;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error_ = std::string("no audio device opens: ") + SDL_GetError();
    pull_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  name_ = std::string("sdl: ") + (driver ? driver : "?");
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::close() {
  if (device_) {
    // Returns once the audio thread has left the callback for good.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  pull_ = nullptr;
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

}  // namespace engine
