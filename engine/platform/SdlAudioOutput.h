#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {

// The sound device through SDL's audio API: SDL's audio thread pulls float stereo from the
// mixer in blocks of about 10 ms. The driver is SDL's choice (SDL_AUDIODRIVER picks one:
// "dummy" plays into nothing, "disk" writes the raw samples to SDL_DISKAUDIOFILE). The rate
// asked for is the rate the mixer gets: SDL converts when the device runs at another.
// open() returns false, with the reason in lastError(), when SDL has no audio driver or no
// device opens; the mixer then warns once and goes on with its null output.
class SdlAudioOutput : public AudioOutput {
 public:
  SdlAudioOutput() = default;
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool open(int sampleRate, int channels, Pull pull) override;
  void close() override;
  bool isOpen() const override { return device_ != 0; }
  std::string_view name() const override { return name_; }
  std::string lastError() const override { return error_; }
  int sampleRate() const override { return device_ ? rate_ : 0; }

 private:
  static void callback(void* self, uint8_t* stream, int bytes);

  Pull pull_;
  uint32_t device_ = 0;  // SDL_AudioDeviceID
  bool subsystem_ = false;
  int rate_ = 0;
  int channels_ = 0;
  std::string name_ = "sdl";
  std::string error_;
};

}  // namespace engine
