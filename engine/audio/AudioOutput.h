#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Where mixed sound goes: a sound device, or nowhere (NullOutput). The Mixer opens its output
// and is the only caller of these functions.
//
// A backend calls the pull callback whenever it wants more sound, on whatever thread it likes
// (a device calls it from its own audio thread), with a buffer of frames x channels float
// samples, interleaved, which the callback fills completely with values in [-1, 1]. Calls
// never overlap, and none comes after close() has returned.
class AudioOutput {
 public:
  using Pull = std::function<void(float* interleaved, int frames)>;

  virtual ~AudioOutput() = default;

  // Starts pulling sampleRate frames per second of channels channels (the mixer asks for 2).
  // Returns false, with lastError() saying why, when the output cannot give that; then
  // nothing is pulled. Opening an open output closes it first.
  virtual bool open(int sampleRate, int channels, Pull pull) = 0;
  // Stops pulling; waits for a pull in progress to end. Closing a closed output does nothing.
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // A short name for the log ("null", "sdl: PulseAudio Sound Server").
  virtual std::string_view name() const = 0;
  // Why the last open failed; empty after a successful one.
  virtual std::string lastError() const = 0;
  // The rate actually obtained, which a device may choose differently from the one asked for;
  // 0 while closed.
  virtual int sampleRate() const = 0;

  // Called by the mixer on the game thread at the end of each world frame, with that frame's
  // real seconds. An output without a clock of its own (NullOutput) pulls that much sound
  // here; a device, which pulls from its own thread, does nothing.
  virtual void update(float realSeconds) { (void)realSeconds; }
};

}  // namespace engine
