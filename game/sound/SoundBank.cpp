#include "game/sound/SoundBank.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <type_traits>

#include "engine/core/BackgroundPriority.h"
#include "game/sound/SoundRecipes.h"

namespace game {
namespace {

using recipes::GruntShape;
using recipes::ImpactShape;
using recipes::WhooshShape;

// Light blows: a short boom, a bright slap. The hard blow: a deep boom that rings on, a
// louder slap and some saturation, so it reads as heavier even at the same volume.
constexpr ImpactShape kLight1{180.0f, 70.0f, 0.045f, 0.8f, 2100.0f, 0.007f, 1.0f, 0.24f, 1.0f, 0.85f};
constexpr ImpactShape kLight2{200.0f, 78.0f, 0.040f, 0.7f, 2500.0f, 0.006f, 1.12f, 0.22f, 1.0f, 0.85f};
constexpr ImpactShape kHard{230.0f, 48.0f, 0.160f, 1.3f, 1700.0f, 0.010f, 0.85f, 0.55f, 1.8f, 0.89f};
// Blocks: no boom, a shorter, duller slap of glove on glove.
constexpr ImpactShape kBlockA{0.0f, 0.0f, 0.01f, 0.0f, 900.0f, 0.012f, 1.6f, 0.16f, 1.0f, 0.75f};
constexpr ImpactShape kBlockB{0.0f, 0.0f, 0.01f, 0.0f, 760.0f, 0.015f, 1.85f, 0.18f, 1.0f, 0.75f};

constexpr WhooshShape kSwishShape{450.0f, 1900.0f, 1.6f, 0.24f, 0.45f, 0.5f};
constexpr WhooshShape kSwashShape{300.0f, 1150.0f, 1.3f, 0.34f, 0.5f, 0.55f};

// Vowels of a male voice (formants in Hz, Peterson and Barney averages).
constexpr GruntShape kUh{135.0f, 100.0f, {640, 1190, 2390}, {600, 1150, 2390}, {80, 90, 120}, {0, -6, -14},
                         0.30f, 0.10f, 0.0f, 0.7f};
constexpr GruntShape kOof{118.0f, 92.0f, {440, 1020, 2240}, {300, 870, 2240}, {60, 80, 110}, {0, -8, -18},
                          0.42f, 0.12f, 0.10f, 0.7f};
constexpr GruntShape kAh{170.0f, 118.0f, {730, 1090, 2440}, {700, 1100, 2440}, {90, 100, 130}, {0, -5, -10},
                         0.52f, 0.08f, 0.0f, 0.75f};

// The bytes of a recipe's arguments, for its cache key. The shapes are plain floats (no padding
// whose bytes could differ between two equal shapes).
template <class Shape>
std::string keyOf(const char* kind, uint64_t seed, const Shape& shape) {
  static_assert(std::is_trivially_copyable_v<Shape> && alignof(Shape) == alignof(float) &&
                sizeof(Shape) % sizeof(float) == 0, "a recipe's shape is a struct of floats");
  std::string key = std::string(kind) + " seed " + std::to_string(seed) + " ";
  key.append(reinterpret_cast<const char*>(&shape), sizeof shape);
  return key;
}

SoundBank::Recipe impactOf(uint64_t seed, ImpactShape shape) {
  return [seed, shape](int rate) { return recipes::impact(rate, seed, shape); };
}
SoundBank::Recipe whooshOf(uint64_t seed, WhooshShape shape) {
  return [seed, shape](int rate) { return recipes::whoosh(rate, seed, shape); };
}
SoundBank::Recipe gruntOf(uint64_t seed, GruntShape shape) {
  return [seed, shape](int rate) { return recipes::grunt(rate, seed, shape); };
}

}  // namespace

SoundBank::SoundBank() {
  // Made when first asked for (a fight scene's rigs ask at its load), not at start-up.
  addLazy(std::string(kHitLight1), impactOf(11, kLight1), keyOf("impact", 11, kLight1));
  addLazy(std::string(kHitLight2), impactOf(12, kLight2), keyOf("impact", 12, kLight2));
  addLazy(std::string(kHitHard), impactOf(13, kHard), keyOf("impact", 13, kHard));
  addLazy(std::string(kBlock1), impactOf(21, kBlockA), keyOf("impact", 21, kBlockA));
  addLazy(std::string(kBlock2), impactOf(22, kBlockB), keyOf("impact", 22, kBlockB));
  addLazy(std::string(kSwish), whooshOf(31, kSwishShape), keyOf("whoosh", 31, kSwishShape));
  addLazy(std::string(kSwash), whooshOf(32, kSwashShape), keyOf("whoosh", 32, kSwashShape));
  addLazy(std::string(kGetUp), [](int rate) { return recipes::rustle(rate, 41); }, "rustle seed 41");
  addLazy(std::string(kPain1), gruntOf(51, kUh), keyOf("grunt", 51, kUh));
  addLazy(std::string(kPain2), gruntOf(52, kOof), keyOf("grunt", 52, kOof));
  addLazy(std::string(kPain3), gruntOf(53, kAh), keyOf("grunt", 53, kAh));
}

SoundBank::~SoundBank() = default;

namespace {
bool inRange(const std::vector<float>& samples) {
  for (float v : samples)
    if (!(std::abs(v) <= 1.0f)) return false;
  return true;
}

// What a cached sound's samples depend on besides its recipe: the synthesis code's version, the
// rate, and the compiler and the floating-point code it makes (contracted multiply-adds give
// other last bits), so that a cache filled by another build is never taken for this one's.
std::string cacheDescription(const std::string& name, const std::string& recipeKey) {
  std::string d = "ringside sound v" + std::to_string(SoundBank::kSynthesisVersion) + " rate " +
                  std::to_string(SoundBank::kSampleRate) + " " + __VERSION__;
#if defined(__FMA__)
  d += " fma";
#endif
#if defined(__OPTIMIZE__)
  d += " optimised";
#endif
  d += "\n" + name + "\n";
  d += recipeKey;
  return d;
}
}  // namespace

void SoundBank::make(engine::SoundClip& clip, const Recipe& recipe) {
  std::vector<float> samples = recipe(kSampleRate);
  if (samples.empty()) throw std::invalid_argument("SoundBank: the recipe of \"" + clip.name + "\" made no samples");
  if (!inRange(samples))
    throw std::invalid_argument("SoundBank: the recipe of \"" + clip.name + "\" made a sample outside [-1, 1]");
  clip.samples = std::move(samples);
}

namespace {
std::unique_ptr<engine::SoundClip> emptyClip(const std::string& name, int rate) {
  auto clip = std::make_unique<engine::SoundClip>();
  clip->name = name;
  clip->sampleRate = rate;
  clip->channels = 1;
  return clip;
}

void checkName(const std::string& name, bool taken) {
  if (name.empty()) throw std::invalid_argument("SoundBank: a sound needs a name");
  if (taken) throw std::invalid_argument("SoundBank: the name \"" + name + "\" is taken");
}
}  // namespace

const engine::SoundClip& SoundBank::add(std::string name, const Recipe& recipe) {
  checkName(name, clips_.count(name) > 0);
  Entry e{emptyClip(name, kSampleRate), {}, true, 0};
  make(*e.clip, recipe);
  const engine::SoundClip& ref = *e.clip;
  clips_.emplace(std::move(name), std::move(e));
  return ref;
}

void SoundBank::addLazy(std::string name, Recipe recipe, std::string recipeKey, Storage storage) {
  checkName(name, clips_.count(name) > 0);
  if (!recipe) throw std::invalid_argument("SoundBank: the sound \"" + name + "\" needs a recipe");
  Entry e{emptyClip(name, kSampleRate), std::move(recipe), false, 0, 0, storage};
  if (!recipeKey.empty()) e.cacheKey = engine::SampleCache::keyOf(cacheDescription(name, recipeKey));
  clips_.emplace(std::move(name), std::move(e));
}

void SoundBank::cacheIn(std::string folder) { cache_ = engine::SampleCache(std::move(folder)); }

// A stream fills itself on a thread of its own.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kCanStream = false;
#else
constexpr bool kCanStream = true;
#endif

bool SoundBank::prepare(std::string_view name) const {
  Entry* e = entry(name);
  if (!e || e->made || e->cacheKey == 0 || !cache_.enabled() || !kCanStream) return true;
  if (!e->preparing.valid()) {
    std::error_code ec;
    if (std::filesystem::exists(cache_.pathOf(e->cacheKey), ec)) return true;
    // Copies only: the thread touches nothing of the bank's, which may go on changing.
    e->preparing = std::async(std::launch::async, [recipe = e->recipe, key = e->cacheKey, cache = cache_] {
      // A first frame is being drawn meanwhile, on every core the system gives us.
      engine::runAtBackgroundPriority();
      try {
        std::vector<float> samples = recipe(kSampleRate);
        if (!samples.empty() && inRange(samples)) cache.write(key, kSampleRate, samples);
      } catch (const std::exception&) {
        // clip() makes it again on its own thread, and throws there.
      }
    });
  }
  if (e->preparing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  e->preparing.get();
  return true;
}

void SoundBank::makeLazy(Entry& e) const {
  // Two writers of one entry would share its temporary file.
  if (e.preparing.valid()) e.preparing.get();
  const bool streamed = kCanStream && e.storage == Storage::Streamed && e.cacheKey != 0 && cache_.enabled();
  const bool sixteen = e.storage == Storage::Pcm16 || e.storage == Storage::Streamed;
  if (streamed) {
    if (auto stream = engine::SoundStream::open(cache_, e.cacheKey, kSampleRate)) {
      e.clip->stream = std::move(stream);
      e.made = true;
      return;
    }
  }
  if (e.cacheKey != 0 && cache_.enabled() && !streamed) {
    if (sixteen) {
      if (auto samples = cache_.read16(e.cacheKey, kSampleRate)) {
        e.clip->pcm16 = std::move(*samples);
        e.made = true;
        return;
      }
    } else if (auto samples = cache_.read(e.cacheKey, kSampleRate)) {
      // Checked as a recipe's samples are: an entry that passed its checksum yet holds what no
      // recipe could make is made again.
      if (inRange(*samples)) {
        e.clip->samples = std::move(*samples);
        e.made = true;
        return;
      }
    }
  }
  make(*e.clip, e.recipe);
  e.made = true;
  const bool written = e.cacheKey != 0 && cache_.write(e.cacheKey, kSampleRate, e.clip->samples);
  if (streamed && written) {
    if (auto stream = engine::SoundStream::open(cache_, e.cacheKey, kSampleRate)) {
      std::vector<float>().swap(e.clip->samples);
      e.clip->stream = std::move(stream);
      return;
    }
  }
  if (sixteen) {
    std::vector<int16_t>& to = e.clip->pcm16;
    to.resize(e.clip->samples.size());
    for (std::size_t i = 0; i < to.size(); ++i) to[i] = engine::SoundClip::toPcm16(e.clip->samples[i]);
    std::vector<float>().swap(e.clip->samples);
  }
}

SoundBank::Entry* SoundBank::entry(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

const engine::SoundClip* SoundBank::find(std::string_view name) const {
  Entry* e = entry(name);
  if (!e) return nullptr;
  if (!e->made) makeLazy(*e);
  return e->clip.get();
}

const engine::SoundClip& SoundBank::clip(std::string_view name) const {
  if (const engine::SoundClip* c = find(name)) return *c;
  std::string known;
  for (auto& [n, c] : clips_) known += (known.empty() ? "" : ", ") + n;
  throw std::out_of_range("SoundBank: no sound named \"" + std::string(name) + "\" (the bank has " + known + ")");
}

const engine::SoundClip* SoundBank::madeClip(std::string_view name) const {
  Entry* e = entry(name);
  return e && e->made ? e->clip.get() : nullptr;
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> out;
  for (auto& [n, c] : clips_) out.push_back(n);
  return out;
}

void SoundBank::hold(std::string_view name) const {
  if (Entry* e = entry(name)) ++e->holders;
}

void SoundBank::unhold(std::string_view name) const {
  if (Entry* e = entry(name); e && e->holders > 0) --e->holders;
}

bool SoundBank::release(std::string_view name) const {
  Entry* e = entry(name);
  if (!e || !e->recipe || !e->made || e->holders > 0) return false;
  std::vector<float>().swap(e->clip->samples);
  std::vector<int16_t>().swap(e->clip->pcm16);
  e->clip->stream.reset();
  e->made = false;
  return true;
}

std::size_t SoundBank::bytesHeld() const {
  std::size_t bytes = 0;
  for (auto& [n, e] : clips_) bytes += e.clip->bytesHeld();
  return bytes;
}

}  // namespace game
