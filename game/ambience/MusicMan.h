#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
struct SoundClip;
}  // namespace engine

namespace game {

class SoundBank;

// Gives a scene its music: at creation it draws one track of MusicList on the world's
// presentation stream (never the fight's), and before its first frame plays it on the audio
// player of its own object; whether it loops, its volume and its bus are that player's
// settings. A track the sound cache does not hold yet is made on another thread
// (SoundBank::prepare) and starts with the first frame after it is ready, so that no frame
// waits for its synthesis. The track never changes while the scene lasts; the next scene load
// draws again.
//
// Memory: the tracks are lazy sounds of Sounds. Starting, it frees every other track of its list
// that nobody holds (ending them in this world's mixer first), then holds and makes its own,
// so one track is in memory while music plays. Ending, it ends its track in this world's mixer
// and lets go of it; the samples stay until a later draw of another track frees them.
// A world without a mixer, or whose mixer does not mix (a headless run nobody hears), draws as
// ever but makes and plays nothing.
//
// Bad input: an empty MusicList plays nothing and warns once, at creation. A missing audio
// player or Sounds throws engine::MissingLinkError at start; a name Sounds lacks throws
// std::out_of_range there.
class MusicMan : public engine::Component {
  ENGINE_COMPONENT(MusicMan)
 public:
  // Names of the tracks in Sounds to choose from; at least one.
  std::vector<std::string> MusicList;
  // The bank holding the tracks; required, and outliving the component.
  const SoundBank* Sounds = nullptr;

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  void play();

  engine::AudioSource* AS = nullptr;
  int ID = -1;  // index into MusicList; -1 with an empty list
  const engine::SoundClip* playing_ = nullptr;
  bool waiting_ = false;  // the track is held and being made; it plays once prepared
};

}  // namespace game
