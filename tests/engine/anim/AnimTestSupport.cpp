/*
 * Supplies the common ground of animation tests: an actor stepped frame by frame in its own world,
 * a recorder that logs the messages its object receives, and a scratch folder for files written by
 * a test. Actors share one library, loaded on first use, while worlds and recorded calls belong to
 * a single actor.
 */
#include "tests/engine/anim/AnimTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "engine/core/AssetPaths.h"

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

std::string assetsDir() { return engine::assetsDir(); }

const engine::AnimLibrary& playground() {
  static const std::unique_ptr<engine::AnimLibrary> lib = [] {
    auto l = std::make_unique<engine::AnimLibrary>(std::vector<const engine::MessageTable*>{&EventRecorder::kMessages});
    l->loadFolder(assetsDir() + "/anim");
    l->loadFolder(assetsDir() + "/anim/playground");
    return l;
  }();
  return *lib;
}

Actor::Actor() {
  world.time().maxFrameTime = 1.0f;
  object = &world.create("actor");
  animator = &object->addComponent<engine::Animator>();
  recorder = &object->addComponent<EventRecorder>();
  animator->setController(&playground().requireController("playground"));
}

void Actor::run(float seconds, float dt) {
  int frames = std::max(1, static_cast<int>(std::lround(seconds / dt)));
  for (int i = 0; i < frames; ++i) world.tick(dt);
}

TempFolder::TempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ringside-anim-XXXXXX").string();
  // mkdtemp creates the folder and writes its unique name over the X's, so it needs the string's
  // own writable buffer.
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal is ignored; a filesystem exception leaving a destructor
  // would end the test program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::write(const std::string& fileName, const std::string& text) const {
  std::ofstream(path_ + "/" + fileName) << text;
}

}  // namespace anim_test
