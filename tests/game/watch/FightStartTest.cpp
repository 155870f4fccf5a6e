// What a world carries into a fight: taken from one world and put into a fresh one, the input
// (held keys, half-smoothed axes, touches), the UI's pointers, the random streams and the
// clocks read the same and go on the same; in a replay's header it reads back to the bit, and
// a broken one is refused saying where.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "engine/ui/EventSystem.h"
#include "game/watch/FightStart.h"
#include "game/watch/ReplayError.h"
#include "game/watch/ReplayFile.h"

namespace {

using engine::World;

// A world part-way through a run: a key held long enough to half-move its axis, a finger down
// and moved, draws made on both streams, and a frame step that leaves a physics backlog.
void playSomeOf(World& w) {
  engine::EventSystem::install(w).setScreenSize({320.0f, 180.0f});
  engine::InjectionDevice hand(w.input());
  hand.key("D", true);
  hand.touchDown(2, {40.0f, 90.0f});
  w.tick(1.0f / 60.0f);
  hand.touchMove(2, {44.0f, 91.5f});
  hand.key("Up", true);
  w.tick(1.0f / 45.0f);
  for (int i = 0; i < 3; ++i) w.random().nextU32();
  w.presentationRandom().nextU32();
}

TEST(FightStartTest, CarriedIntoAFreshWorldItReadsAndGoesOnTheSame) {
  World from(5), into(99);
  from.input().setBindings(engine::InputBindings::defaults());
  into.input().setBindings(engine::InputBindings::defaults());
  playSomeOf(from);
  const game::FightStart start = game::FightStart::take(from);
  ASSERT_FALSE(start.input.held.empty());
  ASSERT_GT(start.physicsBacklog, 0.0);
  const float axis = from.input().getAxis("Horizontal");
  ASSERT_GT(axis, 0.0f);
  ASSERT_LT(axis, 1.0f) << "the axis is caught half-way";

  into.tick(1.0f / 60.0f);
  start.applyTo(into);
  EXPECT_EQ(game::FightStart::take(into), start);
  EXPECT_EQ(into.input().getAxis("Horizontal"), axis);
  EXPECT_EQ(into.input().touchCount(), 1);
  EXPECT_EQ(engine::EventSystem::screenSizeOf(into), glm::vec2(320.0f, 180.0f));

  // Both go on alike: the same release and steps, the same reads and draws.
  for (World* w : {&from, &into}) {
    engine::InjectionDevice(w->input()).key("D", false);
    w->tick(1.0f / 60.0f);
    w->tick(1.0f / 60.0f);
  }
  EXPECT_EQ(into.input().getAxis("Horizontal"), from.input().getAxis("Horizontal"));
  EXPECT_EQ(into.input().getAxis("Vertical"), from.input().getAxis("Vertical"));
  EXPECT_EQ(into.random().nextU32(), from.random().nextU32());
  EXPECT_EQ(into.presentationRandom().nextU32(), from.presentationRandom().nextU32());
  EXPECT_EQ(into.time().scaledTime, from.time().scaledTime);
}

TEST(FightStartTest, InAReplaysHeaderItReadsBackToTheBitAndABrokenOneIsRefused) {
  World w;
  w.input().setBindings(engine::InputBindings::defaults());
  playSomeOf(w);
  game::ReplayFile f;
  f.header.bindings = w.input().bindings();
  f.header.start = game::FightStart::take(w);
  const std::string text = f.text();
  EXPECT_EQ(game::ReplayFile::parse(text, "fight.replay").header, f.header);

  const std::string line = "start " + f.header.start->text();
  struct Case {
    const char* what;
    std::string start;
    const char* says;
  };
  auto changed = [&line](const std::string& from, const std::string& to) {
    std::string t = line;
    return t.replace(t.find(from), from.size(), to);
  };
  // The line with one real's value (its text between quotes) put in place of what it was.
  auto withReal = [&line](const std::string& name, const std::string& value) {
    std::string t = line;
    const std::size_t at = t.find("\"" + name + "\":\"") + name.size() + 4;
    return t.replace(at, t.find('"', at) - at, value);
  };
  const Case cases[] = {
      {"a name changed", changed("\"time\"", "\"tick\""), "the fight's start is not as written"},
      {"not JSON", "start {", "the fight's start is not as written"},
      {"a clock below 0", withReal("time", "-0x1p+0"), "a clock that is not a finite number"},
      {"a clock at infinity", withReal("realTime", "inf"), "a clock that is not a finite number"},
      {"a backlog of a second", withReal("physicsBacklog", "0x1p+0"), "a physics backlog outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string broken = text;
    broken.replace(broken.find(line), line.size(), c.start);
    try {
      (void)game::ReplayFile::parse(broken, "fight.replay");
      ADD_FAILURE() << "accepted";
    } catch (const game::ReplayError& e) {
      const std::string message = e.what();
      EXPECT_TRUE(message.starts_with("fight.replay: line 14: ")) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

}  // namespace
