// A replay's text: what is written reads back the same to the bit, and a file that is cut
// short, malformed or of another version is refused saying where and why.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/watch/ReplayError.h"
#include "game/watch/ReplayFile.h"

namespace {

using engine::InputEvent;
using engine::PointerEvent;
using game::ReplayFile;

// A replay filled with values that are hard to write as text: the largest seed, the lowest int, a
// key made of separator characters, negative zero and a subnormal. The refusal cases below search
// its text for exact pieces, so changing a value here can break their patterns.
ReplayFile sample() {
  ReplayFile f;
  f.header.build = "ringside 0.1 (GCC 12.2.0, Release)";
  f.header.mode = game::ReplayMode::Autoplay;
  f.header.seed = UINT64_MAX;
  f.header.fight = 3;
  f.header.fights = 2;
  f.header.firstScene = 2;
  f.header.play = {game::ControlSetUp::Mobile, true, false};
  f.header.bindings = engine::InputBindings::defaults();
  f.header.bindings.axes["Horizontal"].deadZone = 0.1f;  // no short decimal is this float
  // Written as -2147483647 - 1 because 2147483648 does not fit an int before the minus applies.
  // The second key holds a space, =, % and a comma, so it reads back only if the writer escapes
  // them.
  f.header.progress = {{"Coins", false, -2147483647 - 1, 0.0f}, {"odd key=%,", true, 0, 1.0f / 3.0f}};
  game::ReplayFrame first;
  first.seconds = 1.0f / 60.0f;
  first.screen = glm::vec2(1280.0f, 720.0f);
  // Together with the last frame this uses key down and up, analog, release-all and the three
  // pointer types, with pointer ids -1 and 3.
  first.events = {{InputEvent::Kind::KeyDown, "J"},
                  {InputEvent::Kind::Analog, "Pad.LeftX", -0.123456789f},
                  {InputEvent::Kind::Pointer, "", 0.0f, {PointerEvent::Type::Down, -1, {0.1f, 719.5f}}},
                  {InputEvent::Kind::Pointer, "", 0.0f, {PointerEvent::Type::Move, 3, {-0.0f, 1e-40f}}},
                  {InputEvent::Kind::Pointer, "", 0.0f, {PointerEvent::Type::Up, 3, {2.0f, 3.0f}}}};
  // Appears in the text as #9e3779b9, which the bad frame hash case edits.
  first.hash = 0x9e3779b9u;
  game::ReplayFrame same;  // the step carried over, nothing else
  same.seconds = first.seconds;
  game::ReplayFrame last;
  last.seconds = 0.25f;
  last.focused = false;
  last.events = {{InputEvent::Kind::KeyUp, "Space bar"}, {InputEvent::Kind::ReleaseAll}};
  f.frames = {first, same, last};
  game::StateCheck c;
  c.frame = 2;
  c.values = {{"player.state", "Left Jab"}, {"player.health", "0x1.2p+6"}};
  // Computed from the values, since parsing compares the two: changing player.health from 0x1.2p+6
  // (72) to 0x1.3p+6 (76) alone is refused.
  c.hash = game::StateCheck::hashOf(c.values);
  f.checks = {c};
  f.showFrom = 2;
  return f;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSameToTheBit) {
  const ReplayFile f = sample();
  const std::string text = f.text();
  const ReplayFile back = ReplayFile::parse(text, "sample.replay");
  EXPECT_EQ(back.header, f.header);
  EXPECT_EQ(back.frames, f.frames);
  EXPECT_EQ(back.checks, f.checks);
  EXPECT_EQ(back.showFrom, 2u);
  // Writing the parsed replay again must give the same text, which also catches differences that
  // comparing floats with == lets through.
  EXPECT_EQ(back.text(), text);
  // -0 and a subnormal keep their bits, which == alone would not show.
  const glm::vec2 p = back.frames[0].events[3].pointer.position;
  // Needs signbit because -0.0f == 0.0f is true.
  EXPECT_TRUE(std::signbit(p.x));
  EXPECT_EQ(p.y, 1e-40f);
}

// Each case changes the sample's text one way; every one is refused naming the file, the line
// (where there is one) and the reason.
TEST(ReplayFileTest, CutShortMalformedAndOtherVersionsAreRefusedSayingWhy) {
  const std::string good = sample().text();
  // Changes the first match only. A pattern that is not found is reported and the text returned
  // unchanged, since replace() at npos would throw and end the whole test.
  auto replace = [&good](const std::string& from, const std::string& to) {
    std::string t = good;
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // Start of the last line. Cutting here loses the end line whole; five characters further leaves
  // "end 3" with no line break, a line cut in the middle.
  const std::size_t endLine = good.rfind("end ");
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  // Several rows sit one step past a limit: a seed of 2^64, an int of -2147483649, scene 3. The
  // analog row puts an extra event of -2 (-0x1p+1) before the original one, so the rest of the
  // line stays well formed and only the range can be at fault.
  const Case cases[] = {
      {"empty", "", "sample.replay: is empty"},
      {"no end line", good.substr(0, endLine), "without its end line; it was cut short"},
      {"cut in a line", good.substr(0, endLine + 5), "line 21: the file ends in the middle of a line"},
      {"cut in the header", good.substr(0, good.find("frames\n")), "ends in its header"},
      {"not a replay", "{\"ints\": {}}\n", "line 1: not a replay"},
      {"another layout", replace("ringside-replay 1", "ringside-replay 2"), "line 1: written in replay layout 2"},
      {"another simulation", replace("simulation 1", "simulation 0"),
       "line 2: recorded by simulation version 0; this build plays version 1"},
      {"no seed", replace("seed 18446744073709551615\n", ""), "the header has no \"seed\" line"},
      {"seed too big", replace("seed 18446744073709551615", "seed 18446744073709551616"), "seed needs a whole number"},
      {"two modes", replace("mode autoplay\n", "mode autoplay\nmode game\n"), "\"mode\" is given twice"},
      {"unknown mode", replace("mode autoplay", "mode demo"), "mode needs game, watch or autoplay"},
      {"scene 3", replace("scene 2", "scene 3"), "scene needs a whole number from 0 to 2"},
      {"bad bindings", replace("bindings {", "bindings {{"), "line 13: bindings: not valid JSON"},
      {"bad int", replace("int Coins -2147483648", "int Coins -2147483649"), "int needs a whole number"},
      {"unknown event", replace("f dt=", "f ?x dt="), "\"?x\" is no input event"},
      {"bad real", replace("~Pad.LeftX=", "~Pad.LeftX=z"), "an analog event needs a real number"},
      {"analog past 1", replace("~Pad.LeftX=-", "~Pad.LeftX=-0x1p+1 ~Pad.LeftX=-"), "an analog value lies in [-1, 1]"},
      {"broken escape", replace("Space%20bar", "Space%2"), "has a broken %XX escape"},
      {"no first step", replace("f dt=0x1.111112p-6 ", "f "), "the first frame needs its time step"},
      {"check ahead", replace("c 2 ", "c 3 "), "a check follows the frame it was taken at"},
      {"changed check", replace("player.health=0x1.2p+6", "player.health=0x1.3p+6"), "does not match its values"},
      {"bad frame hash", replace(" #9e3779b9", " #9e3779b9x"), "a frame's hash is #HEX (32 bits)"},
      {"end miscounts", replace("end 3 ", "end 4 "), "the end line counts 4 frames, the file holds 3"},
      {"after the end", good + "f\n", "nothing follows the end line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      (void)ReplayFile::parse(c.text, "sample.replay");
      // Reached only when parse() returns. It records the failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const game::ReplayError& e) {
      const std::string message = e.what();
      EXPECT_TRUE(message.starts_with("sample.replay: ")) << message;
      // Matches a part of the message, so a row may name the line number or just the reason.
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
  // A file that cannot be opened is reported with the same exception type as a malformed one, so a
  // caller needs one handler.
  EXPECT_THROW((void)ReplayFile::load("/no/such/folder/x.replay"), game::ReplayError);
}

}  // namespace
