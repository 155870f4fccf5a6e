#pragma once
#include <string_view>

namespace engine {

// The group a voice is mixed in; each bus has its own volume on the Mixer.
enum class AudioBus { Sfx = 0, Music = 1, Ui = 2 };

inline constexpr int kAudioBusCount = 3;

constexpr std::string_view audioBusName(AudioBus bus) {
  switch (bus) {
    case AudioBus::Sfx: return "sfx";
    case AudioBus::Music: return "music";
    case AudioBus::Ui: return "ui";
  }
  return "sfx";
}

}  // namespace engine
