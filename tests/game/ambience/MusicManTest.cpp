// The scene's music: which track each load plays, that only that track is in memory, and what
// an empty list or a run nobody hears does. Short tones stand in for the hall's minute-long
// tracks, which are made once, in the fight scene's own test.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/World.h"
#include "game/scenes/AmbienceBuilder.h"
#include "game/sound/SoundBank.h"

namespace {

using game::SoundBank;

constexpr std::string_view kTracks[] = {"track0", "track1", "track2"};

// One bank for the whole program, as the game has one.
const SoundBank& bank() {
  static const SoundBank* b = [] {
    auto* made = new SoundBank();
    for (std::string_view name : kTracks)
      made->addLazy(std::string(name), [](int rate) { return std::vector<float>(std::size_t(rate / 20), 0.1f); });
    return made;
  }();
  return *b;
}

struct MusicScene {
  explicit MusicScene(std::span<const std::string_view> tracks, uint64_t seed = 1, bool mixing = true) : world(seed) {
    world.log().setStderr(false);
    world.log().addListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    mixer = &world.addSystem(std::make_unique<engine::Mixer>(world));
    mixer->setMixing(mixing);
    world.scenes().add(0, "Music", [tracks](engine::World& w) { game::addMusic(w, bank(), tracks); });
  }
  // Loads the scene afresh and runs two frames; returns the music bus's looping voices.
  std::vector<engine::VoiceRecord> load() {
    world.scenes().load(0);
    world.tick(1.0f / 60.0f);
    world.tick(1.0f / 60.0f);
    std::vector<engine::VoiceRecord> music;
    for (const engine::VoiceRecord& v : mixer->activeVoices())
      if (v.bus == engine::AudioBus::Music) music.push_back(v);
    return music;
  }

  engine::World world;
  engine::Mixer* mixer = nullptr;
  std::vector<std::string> warnings;
};

TEST(MusicManTest, EachLoadPlaysOneTrackOfTheListLoopingAndKeepsOnlyItInMemory) {
  struct Case {
    std::span<const std::string_view> list;
    std::set<std::string> heard;
  };
  const Case cases[] = {
      {std::span(kTracks, 1), {"track0"}},
      {std::span(kTracks, 3), {"track0", "track1", "track2"}},
  };
  for (const Case& c : cases) {
    MusicScene run(c.list);
    std::set<std::string> heard;
    for (int load = 0; load < 30; ++load) {
      const std::vector<engine::VoiceRecord> music = run.load();
      ASSERT_EQ(music.size(), 1u) << "load " << load;
      EXPECT_TRUE(music[0].loop);
      EXPECT_TRUE(c.heard.count(music[0].clipName)) << music[0].clipName << " is not in the list";
      heard.insert(music[0].clipName);
      for (std::string_view name : kTracks)
        EXPECT_EQ(bank().madeClip(name) != nullptr, name == music[0].clipName) << name << " at load " << load;
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_TRUE(run.warnings.empty());
  }
}

TEST(MusicManTest, TheDrawIsPresentationsOwnAndLeavesTheFightsStreamAlone) {
  MusicScene a(kTracks, 5), b(kTracks, 5);
  b.world.random().nextU32();  // the fight's stream elsewhere: the music must not follow it
  for (int load = 0; load < 8; ++load) EXPECT_EQ(a.load()[0].clipName, b.load()[0].clipName);
  engine::Random fresh(5);
  a.load();
  EXPECT_EQ(a.world.random().nextU32(), fresh.nextU32());
}

TEST(MusicManTest, AnEmptyListPlaysNothingAndWarnsOnce) {
  MusicScene run({});
  EXPECT_TRUE(run.load().empty());
  for (int i = 0; i < 30; ++i) run.world.tick(1.0f / 60.0f);
  EXPECT_EQ(run.mixer->history().size(), 0u);
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_NE(run.warnings[0].find("MusicList"), std::string::npos) << run.warnings[0];
}

TEST(MusicManTest, ARunNobodyHearsMakesNoMusic) {
  for (std::string_view name : kTracks) bank().release(name);
  MusicScene run(kTracks, 1, /*mixing=*/false);
  EXPECT_TRUE(run.load().empty());
  for (std::string_view name : kTracks) EXPECT_EQ(bank().madeClip(name), nullptr) << name;
}

}  // namespace
