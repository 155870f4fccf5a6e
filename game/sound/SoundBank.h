#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SampleCache.h"
#include "engine/audio/SoundClip.h"

namespace game {

// The game's sounds, synthesized and owned for the whole run: clips handed out stay valid for
// the bank's life, so components may keep plain pointers to them. Every sound is mono at
// kSampleRate and deterministic: two banks hold the same samples. Peaks sit at or below
// -1 dBFS, and each kind at its own level so that the cue volumes the components use (0.7 to 1)
// give a sensible mix.
//
// Later sounds join through add() (made now) or addLazy() (made the first time clip() or find()
// asks for them): a name and a recipe that makes the samples. A lazy sound nobody holds may be
// released again, which frees its samples; the clip object stays where it is, and the next ask
// makes the same samples again. The bank is the game thread's: making and releasing are not
// locked, though they leave what clip() gives out unchanged to its holders.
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
  // How a made sound is held: as the recipe's float samples (bit for bit), or as the nearest
  // 16-bit samples (engine::SoundClip::pcm16; half the memory, for the long loops and music,
  // where a quantisation some 90 dB below the peak is never heard), or as those 16-bit samples
  // streamed from the sample cache as they play (engine::SoundStream: under a second of them in
  // memory, for a track one voice plays; where there is no cache entry, say the cache is off or
  // could not be written, or no thread to fill the stream, it is held as Pcm16 is).
  enum class Storage { Float, Pcm16, Streamed };

  // Registers every fighter sound, each made the first time it is asked for.
  SoundBank();
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Synthesizes a sound now and keeps it under name. Throws std::invalid_argument when the
  // name is taken or empty, or the recipe gives no samples or samples outside [-1, 1].
  const engine::SoundClip& add(std::string name, const Recipe& recipe);

  // Registers a sound that is made the first time it is asked for. Throws std::invalid_argument
  // when the name is taken or empty, or the recipe is empty; a recipe that gives no samples or
  // samples outside [-1, 1] throws so at that first ask. recipeKey, when given, describes the
  // recipe and its arguments completely (two recipes that make different samples never share a
  // key): it lets the sound come from the sample cache (cacheIn) instead of being synthesized.
  // storage: how the made samples are held.
  void addLazy(std::string name, Recipe recipe, std::string recipeKey = {}, Storage storage = Storage::Float);

  // Keeps the lazy sounds that have a recipe key in folder (engine::SampleCache): a sound asked
  // for is read from there when a whole entry made by this code is there, and written there
  // once made otherwise. The samples are the same bit for bit either way. Empty: no cache (the
  // default). Sounds made before the call stay as they are. The cache holds float samples
  // whatever the storage: a 16-bit sound read from it is the one made from its recipe.
  void cacheIn(std::string folder);
  // Bumped whenever a recipe's code changes what it makes, so that no older entry is read.
  static constexpr int kSynthesisVersion = 1;

  // Makes a lazy sound's cache entry ahead, on a thread of its own, when clip() would otherwise
  // synthesize it on the caller's thread: a sound with a recipe key, not made, whose entry the
  // cache (cacheIn) does not hold yet, where there are threads (the web build has none). Returns
  // whether clip(name) now comes without synthesizing: true for a sound made, cached, without a
  // key or cache, or unknown (clip() throws as ever), and once the thread is done; false while it
  // makes the entry. Call it again to know when: it waits for nothing. The samples are the
  // recipe's bit for bit either way. A thread that could not write the entry (or whose recipe
  // made bad samples) leaves clip() to do what it does without one. A clip() of the sound while
  // its thread runs waits for the thread; the bank's end does too.
  bool prepare(std::string_view name) const;

  // The clip of that name, made now if it is a lazy sound not made yet. Throws
  // std::out_of_range naming it and the bank's sounds when there is none.
  const engine::SoundClip& clip(std::string_view name) const;
  // nullptr when there is none; makes a lazy sound as clip() does.
  const engine::SoundClip* find(std::string_view name) const;
  // The clip when its samples are in memory now (every sound added by add(), a lazy one once
  // made and not released); nullptr otherwise. Makes nothing.
  const engine::SoundClip* madeClip(std::string_view name) const;
  // Every name, lazy ones included, in alphabetical order.
  std::vector<std::string> names() const;

  // A holder keeps a lazy sound from being released: hold() before playing it for a while,
  // unhold() once nothing plays it. Unknown names are ignored; unhold() never goes below 0.
  void hold(std::string_view name) const;
  void unhold(std::string_view name) const;
  // Frees the samples of a lazy sound that is made and held by nobody, returning whether it
  // did. The caller makes sure no mixer plays it any more (engine::Mixer::releaseClip). Sounds
  // added by add() are never released.
  bool release(std::string_view name) const;
  // Bytes of samples in memory now, over every sound.
  std::size_t bytesHeld() const;

 private:
  struct Entry {
    std::unique_ptr<engine::SoundClip> clip;
    Recipe recipe;  // empty for a sound made by add()
    bool made = false;
    int holders = 0;
    uint64_t cacheKey = 0;  // 0: never cached
    Storage storage = Storage::Float;
    std::future<void> preparing;  // valid while prepare()'s thread is making the cache entry
  };
  static void make(engine::SoundClip& clip, const Recipe& recipe);
  void makeLazy(Entry& e) const;
  Entry* entry(std::string_view name) const;

  engine::SampleCache cache_;

  // Mutable: making a lazy sound on its first ask and releasing it change what is in memory,
  // not what the bank offers.
  mutable std::map<std::string, Entry, std::less<>> clips_;
};

}  // namespace game
