#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace game {

// The game's sounds, synthesized once at start-up and owned for the whole run: clips handed
// out stay valid (and unchanged) for the bank's life, so components may keep plain pointers
// to them. Every sound is mono at kSampleRate and deterministic: two banks hold the same
// samples. Peaks sit at or below -1 dBFS, and each kind at its own level so that the cue
// volumes the components use (0.7 to 1) give a sensible mix.
//
// Later sounds join through add(): a name and a recipe that makes the samples.
class SoundBank {
 public:
  static constexpr int kSampleRate = 48000;

  // The fighter's sounds.
  static constexpr std::string_view kHitLight1 = "hitLight1";  // a light blow landing
  static constexpr std::string_view kHitLight2 = "hitLight2";  // another light blow, for variety
  static constexpr std::string_view kHitHard = "hitHard";      // the boom of a hard blow
  static constexpr std::string_view kBlock1 = "block1";        // a blow on a raised guard
  static constexpr std::string_view kBlock2 = "block2";
  static constexpr std::string_view kSwish = "swish";          // a punch swinging
  static constexpr std::string_view kSwash = "swash";          // a kick swinging, heavier
  static constexpr std::string_view kGetUp = "getUp";          // rising off the canvas
  static constexpr std::string_view kPain1 = "pain1";          // a short "uh"
  static constexpr std::string_view kPain2 = "pain2";          // a winded "oof"
  static constexpr std::string_view kPain3 = "pain3";          // a hard cry

  // Makes the samples of one sound: mono, in [-1, 1], at sampleRate.
  using Recipe = std::function<std::vector<float>(int sampleRate)>;

  // Synthesizes every fighter sound.
  SoundBank();
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Synthesizes a sound now and keeps it under name. Throws std::invalid_argument when the
  // name is taken or empty, or the recipe gives no samples or samples outside [-1, 1].
  const engine::SoundClip& add(std::string name, const Recipe& recipe);

  // The clip of that name. Throws std::out_of_range naming it and the bank's sounds when
  // there is none.
  const engine::SoundClip& clip(std::string_view name) const;
  // nullptr when there is none.
  const engine::SoundClip* find(std::string_view name) const;
  // Every name, in alphabetical order.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<engine::SoundClip>, std::less<>> clips_;
};

}  // namespace game
