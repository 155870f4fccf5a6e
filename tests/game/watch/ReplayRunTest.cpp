// Recorded runs played back: headless and window runs replay to the same checks and result, a
// changed input is caught at the first check it changes, a file that cannot be played is
// refused with exit status 1, and the last fight is kept and watched again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "game/Game.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/fightscene/WatchAgain.h"
#include "game/match/FKManage.h"
#include "game/watch/ReplayFile.h"
#include "game/watch/ScriptedBoxer.h"
#include "game/watch/StateCheck.h"

namespace {

namespace fs = std::filesystem;

game::Game& sharedGame() {
  static game::Game game;
  return game;
}

class ReplayRunTest : public testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("ringside_replay_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  struct Replayed {
    int status;
    nlohmann::json line;
    std::string err;
  };
  static Replayed replay(const fs::path& file, game::Game& game = sharedGame()) {
    std::ostringstream out, err;
    Replayed r;
    r.status = game.runReplay(file.string(), out, err);
    r.line = out.str().empty() ? nlohmann::json() : nlohmann::json::parse(out.str());
    r.err = err.str();
    return r;
  }
};

std::string resultOf(engine::World& w) {
  for (const auto& [name, value] : game::StateCheck::take(w).values)
    if (name == "result") return value;
  return "";
}

bool resultShown(engine::World& w) { return resultOf(w) != "none"; }

TEST_F(ReplayRunTest, AHeadlessWatchedFightReplaysToTheSameChecksAndResult) {
  game::GameOptions o;
  o.watch = true;
  o.seed = 5;
  o.record = (dir / "watch.replay").string();
  std::ostringstream out;
  ASSERT_EQ(sharedGame().runWatch(o, out), 0);
  const nlohmann::json fight = nlohmann::json::parse(out.str());
  const game::ReplayFile file = game::ReplayFile::load(o.record);
  EXPECT_EQ(file.header.mode, game::ReplayMode::Watch);
  EXPECT_GT(file.checks.size(), 30u) << "a check every second of a fight of a minute or so";

  const Replayed r = replay(o.record);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.line["matches"]);
  EXPECT_EQ(r.line["frames"], file.frames.size());
  EXPECT_EQ(r.line["checks"], file.checks.size());
  EXPECT_EQ(file.checks.back().frame, file.frames.size()) << "the last check is of the result";
  EXPECT_EQ(r.line["result"], fight["winner"] == fight["fighters"][0]["name"] ? "player" : "opponent");
}

// The window's world, drawn or not, ticked at the uneven steps a window's clock gives: its
// recording replays headless, at those steps, to the same checks and the same result.
TEST_F(ReplayRunTest, AWindowRunAtUnevenStepsReplaysHeadlessTheSame) {
  game::Game& game = sharedGame();
  engine::RecordingUrlOpener urls;
  std::ostringstream out, err;
  game::GameOptions o;
  o.watch = true;
  o.seed = 11;
  o.record = (dir / "window.replay").string();
  engine::World* w = &game.startWindowWorld(o, urls, out, err);
  const float steps[] = {1.0f / 60.0f, 1.0f / 144.0f, 1.0f / 30.0f, 0.021f, 0.3f};
  for (int frame = 0; frame < 60 * 900 && !resultShown(*w); ++frame) {
    w = game.beforeFrame(true).world;
    w->tick(steps[frame % 5]);
  }
  const std::string result = resultOf(*w);
  ASSERT_NE(result, "none") << "the fight never ended";
  ASSERT_EQ(game.finishWindowRun(err), 0) << err.str();

  const Replayed r = replay(o.record);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.line["matches"]);
  EXPECT_EQ(r.line["result"], result);
}

// The player's keyboard in the fight scene (pressed by a scripted boxer): the recording plays
// back as it was, and without one of its punches it parts from the recording at that punch's
// frame or soon after, and the check after names the fighter and the value.
TEST_F(ReplayRunTest, APunchLeftOutIsReportedAtTheFirstCheckItChanges) {
  game::Game& game = sharedGame();
  engine::RecordingUrlOpener urls;
  std::ostringstream out, err;
  game::GameOptions o;
  o.firstScene = 2;
  o.seed = 3;
  o.dataDir = (dir / "progress").string();
  o.record = (dir / "keys.replay").string();
  engine::World* w = &game.startWindowWorld(o, urls, out, err);
  for (int frame = 0; frame < 60 * 40; ++frame) {
    w = game.beforeFrame(true).world;
    w->tick(1.0f / 60.0f);
    auto* fk = w->findObjectOfType<game::FKManage>();
    if (fk && fk->LocalPlayer && !w->findByName("Keyboard"))
      w->create("Keyboard").addComponent<game::ScriptedBoxer>().Fighter = fk->LocalPlayer->getComponent<game::User_Stats>();
  }
  ASSERT_EQ(game.finishWindowRun(err), 0) << err.str();
  const Replayed same = replay(o.record);
  ASSERT_EQ(same.status, 0) << same.err;

  // The first punch thrown once the round is on.
  game::ReplayFile file = game::ReplayFile::load(o.record);
  std::size_t punch = 0;
  for (std::size_t n = 60 * 12; n < file.frames.size() && !punch; ++n)
    for (auto& e : file.frames[n].events)
      if (e.kind == engine::InputEvent::Kind::KeyDown && e.name == "J") punch = n + 1;
  ASSERT_GT(punch, 0u) << "the boxer never punched";
  std::erase_if(file.frames[punch - 1].events, [](const engine::InputEvent& e) { return e.name == "J"; });
  const fs::path changed = dir / "changed.replay";
  write(changed, file.text());
  uint64_t firstCheckAfter = 0;
  for (const game::StateCheck& c : file.checks)
    if (!firstCheckAfter && c.frame >= punch) firstCheckAfter = c.frame;

  const Replayed r = replay(changed);
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(r.line["matches"]);
  EXPECT_EQ(r.line["frames"], firstCheckAfter) << "it stops at the check that names the value";
  // The frame hashes find the frame the runs part at: the punch's own, or one soon after.
  const std::string prefix = "differs from the recording at frame ";
  const std::size_t at = r.err.find(prefix);
  ASSERT_NE(at, std::string::npos) << r.err;
  const uint64_t parted = std::stoull(r.err.substr(at + prefix.size()));
  EXPECT_GE(parted, punch);
  EXPECT_LE(parted, firstCheckAfter);
  if (parted != firstCheckAfter) {
    EXPECT_NE(r.err.find("seen at the check of frame " + std::to_string(firstCheckAfter) + ": player."), std::string::npos)
        << r.err;
  }
  EXPECT_NE(r.err.find(": player."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(", replayed "), std::string::npos) << r.err;
}

// The settings that change a fight, set in the player's settings file: a run boxed by the
// player's keyboard records them and plays back to the same checks and result; the same file
// played without that one setting parts from its recording.
TEST_F(ReplayRunTest, TheFightsSettingsAreRecordedAndPlayedBack) {
  struct Case {
    const char* what;
    const char* settings;  // settings.json
    std::function<bool(game::ReplayHeader&)> undo;  // whether the header had it; takes it out
  };
  auto punchKeys = [](game::ReplayHeader& h) -> std::vector<std::string>& { return h.bindings.buttons["Punch"]; };
  const Case cases[] = {
      {"block toggle", R"({"version": 1, "play": {"blockToggle": true}})",
       [](game::ReplayHeader& h) { return std::exchange(h.play.blockToggle, false); }},
      {"no knock-out slow motion", R"({"version": 1, "play": {"koSlowMotion": false}})",
       [](game::ReplayHeader& h) { return !std::exchange(h.play.koSlowMotion, true); }},
      {"punch on P", R"({"version": 1, "remaps": {"Punch": {"keys": ["P"]}}})",
       [&](game::ReplayHeader& h) { return std::replace(punchKeys(h).begin(), punchKeys(h).end(), std::string("P"),
                                                        std::string("J")), true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::Game& game = sharedGame();
    engine::RecordingUrlOpener urls;
    std::ostringstream out, err;
    game::GameOptions o;
    o.firstScene = 2;
    o.seed = 3;
    o.dataDir = (dir / c.what).string();
    o.record = (dir / "set.replay").string();
    fs::create_directories(o.dataDir);
    write(fs::path(o.dataDir) / "settings.json", c.settings);
    engine::World* w = &game.startWindowWorld(o, urls, out, err);
    for (int frame = 0; frame < 60 * 400 && !resultShown(*w); ++frame) {
      w = game.beforeFrame(true).world;
      w->tick(1.0f / 60.0f);
      auto* fk = w->findObjectOfType<game::FKManage>();
      if (fk && fk->LocalPlayer && !w->findByName("Keyboard"))
        w->create("Keyboard").addComponent<game::ScriptedBoxer>().Fighter = fk->LocalPlayer->getComponent<game::User_Stats>();
    }
    const std::string result = resultOf(*w);
    ASSERT_NE(result, "none") << "the fight never ended";
    ASSERT_EQ(game.finishWindowRun(err), 0) << err.str();
    const Replayed same = replay(o.record);
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_TRUE(same.line["matches"]);
    EXPECT_EQ(same.line["result"], result);

    game::ReplayFile file = game::ReplayFile::load(o.record);
    ASSERT_TRUE(c.undo(file.header)) << "the recording lacks the setting";
    const fs::path without = dir / "without.replay";
    write(without, file.text());
    const Replayed parted = replay(without);
    EXPECT_EQ(parted.status, 1) << "the setting changed nothing in the fight";
    EXPECT_FALSE(parted.line["matches"]);
  }
}

TEST_F(ReplayRunTest, AFileThatCannotBePlayedIsRefusedWithStatusOne) {
  const fs::path good = dir / "good.replay";
  game::GameOptions o;
  o.watch = true;
  o.seed = 2;
  o.record = good.string();
  std::ostringstream ignored;
  ASSERT_EQ(sharedGame().runWatch(o, ignored), 0);
  const std::string text = read(good);
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"cut short", text.substr(0, text.size() / 2), "cut short"},
      {"malformed", text.substr(0, text.find("frames\n")) + "frames\nf dt=nonsense\n", "dt needs a real number"},
      {"another simulation", "ringside-replay 1\nsimulation 999\n", "recorded by simulation version 999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path bad = dir / "bad.replay";
    write(bad, c.text);
    const Replayed r = replay(bad);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.line.is_null()) << "nothing played, nothing reported on out";
    EXPECT_NE(r.err.find("ringside: " + bad.string() + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// A window run that keeps progress keeps its latest fight: the file plays headless to the
// result shown, and "Watch again" plays it in the window from the fight's start, leaves the
// saved progress alone, and comes back to the menu.
TEST_F(ReplayRunTest, TheLastFightIsKeptAndWatchedAgainFromItsStart) {
  game::Game& game = sharedGame();
  engine::RecordingUrlOpener urls;
  std::ostringstream out, err;
  game::GameOptions o;
  o.autoplay = true;
  o.seed = 4;
  o.dataDir = (dir / "progress").string();
  const fs::path kept = dir / "progress" / game::Game::kLastFightFile;
  engine::World* w = &game.startWindowWorld(o, urls, out, err);
  for (int frame = 0; frame < 60 * 900 && !fs::exists(kept); ++frame) {
    w = game.beforeFrame(true).world;
    w->tick(1.0f / 60.0f);
  }
  ASSERT_TRUE(fs::exists(kept)) << "no fight ended";
  const std::string result = resultOf(*w);
  const game::ReplayFile file = game::ReplayFile::load(kept.string());
  EXPECT_TRUE(file.header.start) << "the fight alone, from its scene's load";

  game::Game other;  // this game's window world stays as it is
  const Replayed r = replay(kept, other);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.line["result"], result);

  const std::string progress = read(dir / "progress" / "prefs.json");
  w->findObjectOfType<game::WatchAgain>()->Watch();
  game::Game::WindowFrame next = game.beforeFrame(true);
  ASSERT_TRUE(next.newWorld && next.seconds) << "the replay's world, at the recorded step";
  std::size_t shown = 0;
  for (; next.seconds && shown <= file.frames.size(); ++shown) {
    next.world->tick(*next.seconds);
    next = game.beforeFrame(true);
  }
  EXPECT_EQ(shown, file.frames.size());
  EXPECT_TRUE(next.newWorld) << "the game's own world again";
  EXPECT_EQ(read(dir / "progress" / "prefs.json"), progress) << "a replay never writes the player's progress";
  next.world->tick(1.0f / 60.0f);
  EXPECT_EQ(next.world->scenes().activeName(), "mainMenue");
}

// However long the run, the kept fight is the latest one alone: after two fights the file
// holds the frames from the second fight's load to its result, starts from what the first
// fight left (progress, random streams, clocks), and replays with every check agreeing.
TEST_F(ReplayRunTest, TheKeptFightHoldsOnlyTheLatestFightAndReplaysExactly) {
  game::Game game;
  engine::RecordingUrlOpener urls;
  std::ostringstream out, err;
  game::GameOptions o;
  o.autoplay = true;
  o.fights = 3;
  o.seed = 7;
  o.dataDir = (dir / "progress").string();
  const fs::path kept = dir / "progress" / game::Game::kLastFightFile;
  engine::World* w = &game.startWindowWorld(o, urls, out, err);
  std::vector<std::string> files;  // each fight's kept file, as it was written
  uint64_t loadedAt = 0, framesSinceLoad = 0;
  std::string scene;
  for (int frame = 0; frame < 60 * 1800 && files.size() < 2; ++frame) {
    w = game.beforeFrame(true).world;
    w->tick(1.0f / 60.0f);
    ++framesSinceLoad;
    if (w->scenes().activeName() != scene || static_cast<uint64_t>(w->scenes().loadsCompleted()) != loadedAt) {
      scene = w->scenes().activeName();
      loadedAt = static_cast<uint64_t>(w->scenes().loadsCompleted());
      framesSinceLoad = 1;
    }
    if (fs::exists(kept) && (files.empty() || read(kept) != files.back())) {
      files.push_back(read(kept));
      ASSERT_EQ(scene, "GamePlay");
      const game::ReplayFile file = game::ReplayFile::parse(files.back(), "kept");
      EXPECT_EQ(file.frames.size(), framesSinceLoad) << "fight " << files.size() << ": its own frames only";
      EXPECT_EQ(file.showFrom, 1u);
    }
  }
  ASSERT_EQ(files.size(), 2u) << "two fights did not end";
  const game::ReplayFile first = game::ReplayFile::parse(files[0], "first");
  const game::ReplayFile second = game::ReplayFile::parse(files[1], "second");
  ASSERT_TRUE(second.header.start);
  EXPECT_NE(second.header.progress, first.header.progress) << "the second starts where the first left off";
  EXPECT_GT(second.header.start->scaledTime, first.header.start->scaledTime);

  game::Game other;
  const Replayed r = replay(kept, other);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GT(r.line["checks"].get<int>(), 0);
  EXPECT_EQ(r.line["result"], resultOf(*w));
}

}  // namespace
