/*
 * Appends each message to the call list with the world's frame count at that moment, and counts
 * matches by scanning the whole list, zero when none match.
 */
#include "tests/engine/anim/EventRecorder.h"

#include "engine/core/World.h"

namespace anim_test {

int EventRecorder::count(std::string_view message) const {
  int n = 0;
  for (const Call& c : calls) n += c.message == message;
  return n;
}

int EventRecorder::count(std::string_view message, int intArg) const {
  int n = 0;
  for (const Call& c : calls) n += c.message == message && c.arg.i == intArg;
  return n;
}

void EventRecorder::record(const char* m, engine::MessageArg a) {
  calls.push_back({m, std::move(a), world().time().frameCount});
}

}  // namespace anim_test
