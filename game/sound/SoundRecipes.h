#pragma once
#include <cstdint>
#include <vector>

namespace game::recipes {

// The synthesis recipes behind the sound bank. Each returns mono samples in [-1, 1] at
// sampleRate frames per second (> 0), starting and ending at silence (no click at either end),
// normalised to the peak level each sound is made for. The same arguments give the same
// samples. seed picks the noise, so variants of one recipe differ.

struct ImpactShape {
  float boomStartHz;   // pitch of the body resonance at the instant of contact
  float boomEndHz;     // where it settles, reached in a few milliseconds
  float boomSeconds;   // decay time constant of the resonance after the 25 ms hold
  float boomLevel;     // 0 for no boom (a block)
  float slapHz;        // centre of the glove-on-skin noise slap
  float slapSeconds;   // its decay time constant
  float modeScale;     // scales the four thud modes (1 = a gloved torso)
  float seconds;       // length
  float drive;         // saturation amount, 1 = none
  float peak;          // peak level after normalising
};

// A blow landing: a pitch-swept low resonance (boom), four decaying modes (thud) and a noise
// slap, with an instant attack held 25 ms so it keeps its punch.
std::vector<float> impact(int sampleRate, uint64_t seed, const ImpactShape& shape);

struct WhooshShape {
  float lowHz;      // band centre at the start and end of the swing
  float peakHz;     // band centre at the fastest moment
  float q;          // band-pass resonance
  float seconds;    // length
  float peakAt;     // where in the swing (0..1) it is loudest and brightest
  float peak;       // peak level after normalising
};

// A limb cutting the air: noise through a band-pass whose centre and level rise to the peak
// of the swing and fall after it, beside a low-passed body, with slow random gusting.
std::vector<float> whoosh(int sampleRate, uint64_t seed, const WhooshShape& shape);

// Getting up off the canvas: bursts of cloth and canvas grains (a stochastic shaker) at each
// movement, ending on a soft foot plant.
std::vector<float> rustle(int sampleRate, uint64_t seed);

struct GruntShape {
  float f0StartHz, f0EndHz;        // voice pitch glide
  float formants[3];               // F1..F3 at the start, Hz
  float formantsEnd[3];            // F1..F3 at the end (a vowel glide), Hz
  float bandwidths[3];             // Hz
  float levelsDb[3];               // relative formant levels
  float seconds;
  float breath;                    // breath noise level against the voice, 0..1
  float fricativeTail;             // seconds of unvoiced "f" at the end (0 for none)
  float peak;
};

// A pain cry: a glottal source with falling pitch through three parallel formant filters,
// with breath noise and an optional fricative tail.
std::vector<float> grunt(int sampleRate, uint64_t seed, const GruntShape& shape);

}  // namespace game::recipes
