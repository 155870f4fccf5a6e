#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// A per-frame routine, written as a C++ coroutine:
//   engine::Routine Fade() { while (alpha > 0) { alpha -= 0.1f; co_await engine::nextFrame(); } }
//   startRoutine(Fade());
// It does nothing until Component::startRoutine runs it up to its first wait; after that the
// world resumes it at most once per frame, never in the frame it last ran in (so one started
// during a frame's steps first resumes in the next frame). co_await nextFrame() resumes it in
// the next frame; co_await waitSeconds(s) in the first later frame in which s game seconds
// (scaled clock: a pause holds it) have passed since the wait began.
class Routine {
 public:
  struct promise_type {
    // Scaled time before which the routine is not resumed (0 = next frame).
    double resumeAt = 0.0;
    bool waitForTime = false;
    float pendingWait = 0.0f;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  // Resumes the routine up to its next wait; rethrows what it threw.
  void resume();
  promise_type& promise() { return h_.promise(); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().waitForTime = false; }
  void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

// Waits until seconds of game time have passed (at least one frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().waitForTime = true;
    h.promise().pendingWait = seconds;
  }
  void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(float s) { return {s}; }

}  // namespace engine
