// The round clock: its text frame by frame, its rounding, and that it stands still in a pause.
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

TEST(ClockText, RoundsHalvesToEvenWithoutLeadingZeros) {
  struct Case {
    float minutes, seconds;
    const char* text;
  } cases[] = {
      {3, 0, "3:0"},       {2, 59, "2:59"},     {2, 5, "2:5"},      {0, 59, "0:59"},
      {2, 2.5f, "2:2"},    {2, 3.5f, "2:4"},    {1, 0.5f, "1:0"},   {1, 0.49f, "1:0"},
      {1, 0.51f, "1:1"},   {1, 58.5f, "1:58"},  {0, 0, "0:0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::FKManage::clockText(c.minutes, c.seconds), c.text) << c.minutes << " min " << c.seconds << " s";
}

struct ClockCase {
  int perRoundTime;
  std::vector<std::pair<int, const char*>> frames;  // frame number (1 = first) -> text
};

class ClockFrames : public MatchFixture, public ::testing::WithParamInterface<ClockCase> {};

// Quarter-second frames: each minute of the clock lasts 59 s, that is 236 frames.
constexpr float kStep = 0.25f;

TEST_P(ClockFrames, ShowsEachFrameOfTheRound) {
  const ClockCase& c = GetParam();
  configure = [&c](MatchFixture& f) {
    f.fk->PerRoundTime = c.perRoundTime;
    f.fk->WaitTimer = 0.0f;
    f.fk->FriendlyStart = false;
    // Nobody goes down while the clock is watched.
    f.ui->HealthPlayer = f.ui->HealthEnemy = f.ui->StamnaPlayer = f.ui->StamnaEnemy = 1e9f;
  };
  world.time().maxFrameTime = kStep;
  int frame = 0;
  for (auto [at, text] : c.frames) {
    run(at - frame, kStep);
    frame = at;
    EXPECT_EQ(timer->text, text) << "frame " << at;
  }
}

// Frame 1 starts the round after the clock was drawn; frame 2 turns m:0 into (m - 1):59, and
// counting stops for good when the minutes reach 0.
INSTANTIATE_TEST_SUITE_P(
    PerRoundTime, ClockFrames,
    ::testing::Values(ClockCase{3,
                                {{1, "3:0"}, {2, "2:59"}, {3, "2:59"}, {4, "2:58"}, {237, "2:0"}, {238, "1:59"},
                                 {474, "0:59"}, {475, "0:59"}, {900, "0:59"}}},
                      ClockCase{1, {{1, "1:0"}, {2, "0:59"}, {3, "0:59"}, {300, "0:59"}}},
                      ClockCase{0, {{1, "0:0"}, {2, "0:0"}, {300, "0:0"}}}),
    [](const auto& info) { return "Minutes" + std::to_string(info.param.perRoundTime); });

using ClockTest = MatchFixture;

TEST_F(ClockTest, ShowsTheFullRoundWhileWaitingAndHoldsInAPause) {
  configure = [](MatchFixture& f) {
    f.fk->PerRoundTime = 3;
    f.fk->WaitTimer = 1.0f;
    f.ui->HealthPlayer = f.ui->HealthEnemy = 1e9f;
  };
  run(30);
  EXPECT_EQ(timer->text, "3:0");
  EXPECT_FALSE(fk->RoundStarted);
  timer->text = "written over";  // the clock shows itself again at the next frame
  run(1);
  EXPECT_EQ(timer->text, "3:0");
  run(40);
  ASSERT_TRUE(fk->RoundStarted);
  const std::string before = timer->text;
  const float waitLeft = fk->WaitTimer;
  ui->PauseBtnClick();
  run(600);
  EXPECT_EQ(timer->text, before);
  EXPECT_EQ(fk->WaitTimer, waitLeft);
  ui->ResumeBtnClick();
  run(120);
  EXPECT_NE(timer->text, before);
}

}  // namespace
}  // namespace match_test
