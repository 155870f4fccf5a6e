// The settings and controls screens headless, in the real menu beside the real fight, driven by
// one hand at a time: the keyboard only, the pad only, or taps (with a key for the remap
// itself, which a finger cannot give).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIElement.h"
#include "game/camera/CameraRig.h"
#include "game/feedback/HitFeedback.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/User_Stats.h"
#include "game/match/FKManage.h"
#include "game/menu/PrefKeys.h"
#include "game/settings/SettingsStore.h"
#include "tests/game/scenes/MenuLoopFixture.h"

namespace {

namespace fs = std::filesystem;

struct Hand {
  const char* name;
  bool touch;
  const char* submit;
  const char* arrows[4];  // left, right, up, down
  const char* back;
  const char* remapSlot;  // the Punch button the hand remaps
  const char* newControl;
  const char* newCaption;
};
void PrintTo(const Hand& h, std::ostream* os) { *os << h.name; }

const Hand kKeyboard{"keyboard", false, "Return", {"Left", "Right", "Up", "Down"}, "Escape", "KeysPunch", "P", "P"};
const Hand kPad{"pad", false, "Pad.A", {"Pad.DPadLeft", "Pad.DPadRight", "Pad.DPadUp", "Pad.DPadDown"}, "Pad.Back",
                "PadPunch", "Pad.RightStick", "PAD RIGHT STICK"};
const Hand kTouch{"touch", true, "", {}, "", "KeysPunch", "P", "P"};

glm::vec2 centre(const engine::GameObject& o) {
  const engine::ScreenRect r = o.getComponent<engine::UIElement>()->screenRect();
  return (r.min + r.max) * 0.5f;
}

// Walks the focus to the control named with the hand's arrows, as a player would.
void focusOn(MenuLoop& g, const Hand& h, const std::string& name) {
  engine::GameObject* target = g.find(name);
  ASSERT_NE(target, nullptr) << name << " is not shown";
  engine::GameObject* last = nullptr;
  int axis = 1;
  for (int step = 0; step < 40 && g.focus() != target; ++step) {
    engine::GameObject* at = g.focus();
    if (!at) {
      g.key(h.arrows[3]);
      continue;
    }
    const glm::vec2 d = centre(*target) - centre(*at);
    // Sideways on a slider moves its value, so a player leaves one up or down.
    const bool slider = at->getComponent<engine::Slider>() != nullptr;
    axis = at == last ? 1 - axis : (slider || std::abs(d.x) <= std::abs(d.y) ? 1 : 0);
    const float along = axis == 0 ? d.x : d.y;
    g.key(h.arrows[axis * 2 + (along < 0.0f ? 0 : 1)]);
    last = at;
  }
  ASSERT_EQ(g.focus(), target) << "the " << h.name << " never reached " << name;
}

// Focuses the control named and submits it; a finger taps it.
void activate(MenuLoop& g, const Hand& h, const std::string& name) {
  if (h.touch) {
    g.tap(name);
    return;
  }
  focusOn(g, h, name);
  g.key(h.submit);
}

void back(MenuLoop& g, const Hand& h) {
  if (h.touch)
    g.tap("Back");
  else
    g.key(h.back);
}

fs::path folderFor(const Hand& h) {
  return fs::temp_directory_path() / ("ringside_settings_" + std::string(h.name) + "_" + std::to_string(::getpid()));
}

game::User_Stats* playerInRound(MenuLoop& g) {
  for (int i = 0; i < 60 * 20; ++i) {
    auto* fk = g.world->findObjectOfType<game::FKManage>();
    if (fk && fk->RoundStarted && fk->LocalPlayer) return fk->LocalPlayer->getComponent<game::User_Stats>();
    g.world->tick(MenuLoop::kFrame);
  }
  return nullptr;
}

// Whether holding control for half a second makes the player's fighter punch.
bool punchesWith(MenuLoop& g, game::User_Stats& player, const std::string& control) {
  bool punched = false;
  g.input->key(control, true);
  for (int i = 0; i < 30; ++i) {
    g.world->tick(MenuLoop::kFrame);
    punched |= player.Punch;
  }
  g.input->key(control, false);
  g.run(1.0);
  return punched;
}

class SettingsScreen : public ::testing::TestWithParam<Hand> {
 protected:
  void SetUp() override { fs::remove_all(folderFor(GetParam())); }
  void TearDown() override { fs::remove_all(folderFor(GetParam())); }
};

TEST_P(SettingsScreen, AVolumeAndAPunchRemapAreUsedSavedAndKeptUntilReset) {
  const Hand& h = GetParam();
  const std::string dir = folderFor(h).string();
  {
    MenuLoop g(3, MenuLoop::WithSettings{dir});
    g.start();
    if (h.touch) g.tap("Accept"); else g.key(h.submit);  // accept has the focus
    ASSERT_TRUE(g.runUntilScene("mainMenue", 5.0));
    g.world->tick(MenuLoop::kFrame);
    activate(g, h, "Settings");
    ASSERT_TRUE(g.shown("SettingsPanel"));

    // A key or the pad steps the slider down a tenth; a tap sets it where the finger lands.
    if (h.touch) {
      g.tap("VolumeMusic");
    } else {
      focusOn(g, h, "VolumeMusic");
      g.key(h.arrows[0]);
    }
    const float music = g.settings->settings().music.volume;
    EXPECT_FLOAT_EQ(music, h.touch ? 0.5f : 0.9f);
    EXPECT_FLOAT_EQ(g.world->system<engine::Mixer>()->busVolume(engine::AudioBus::Music), music);
    EXPECT_EQ(g.text("VolumeTextMusic"), h.touch ? "50%" : "90%");

    activate(g, h, "Controls");
    ASSERT_TRUE(g.shown("ControlsPanel"));
    activate(g, h, h.remapSlot);
    EXPECT_TRUE(g.shown("RemapPrompt"));
    g.key(h.newControl);
    EXPECT_FALSE(g.shown("RemapPrompt"));
    EXPECT_EQ(g.text(h.remapSlot), h.newCaption);
    EXPECT_EQ(g.text("Message"), std::string("PUNCH IS NOW ") + h.newCaption);

    // The same control for Kick is refused, and Kick keeps its own.
    const std::string kick = std::string(h.remapSlot).replace(std::string(h.remapSlot).find("Punch"), 5, "Kick");
    const std::string kickBefore = g.text(kick);
    activate(g, h, kick);
    g.key(h.newControl);
    EXPECT_EQ(g.text(kick), kickBefore);
    EXPECT_EQ(g.text("Message"), std::string(h.newCaption) + " IS ALREADY PUNCH: CHOOSE ANOTHER");

    back(g, h);
    back(g, h);
    ASSERT_TRUE(g.shown("MainPanel"));
    activate(g, h, "Play");
    ASSERT_TRUE(g.runUntilScene("GamePlay", 5.0));
    game::User_Stats* player = playerInRound(g);
    ASSERT_NE(player, nullptr) << "the round never started";
    EXPECT_TRUE(punchesWith(g, *player, h.newControl));
    EXPECT_FALSE(punchesWith(g, *player, h.remapSlot[0] == 'K' ? "J" : "Pad.A")) << "the old control";
  }

  // The progress file keeps only its own keys; the settings have their own file.
  std::ifstream progress(fs::path(dir) / "prefs.json");
  const auto saved = nlohmann::json::parse(progress);
  for (const char* section : {"ints", "reals"})
    for (auto& [key, v] : saved[section].items())
      EXPECT_TRUE(key == "privacy" || key == "next" || key == "Level" || key == "Player" || key == "Coins" ||
                  key == "Pratice" || key == "Enemy" || key.starts_with("Specifacations"))
          << key << " in the progress file";

  // A restart on the same folder finds both; a reset puts the controls back and is kept too.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "restarted" : "restarted after the reset");
    MenuLoop g(3, MenuLoop::WithSettings{dir});
    g.start();
    ASSERT_TRUE(g.runUntilScene("mainMenue", 5.0));
    g.world->tick(MenuLoop::kFrame);
    EXPECT_FLOAT_EQ(g.world->system<engine::Mixer>()->busVolume(engine::AudioBus::Music), h.touch ? 0.5f : 0.9f);
    activate(g, h, "Settings");
    EXPECT_EQ(g.text("VolumeTextMusic"), h.touch ? "50%" : "90%");
    activate(g, h, "Controls");
    EXPECT_EQ(g.text(h.remapSlot), run == 0 ? h.newCaption : (h.remapSlot[0] == 'K' ? "J" : "PAD A"));
    if (run == 0) {
      activate(g, h, "Reset");
      EXPECT_EQ(g.text(h.remapSlot), h.remapSlot[0] == 'K' ? "J" : "PAD A");
      EXPECT_EQ(g.text("Message"), "CONTROLS ARE BACK TO THEIR DEFAULTS");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachHand, SettingsScreen, ::testing::Values(kKeyboard, kPad, kTouch),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsScreenKeys, EveryControlOfBothScreensIsReachedAndBackCancelsThenLeaves) {
  MenuLoop g(3, MenuLoop::WithSettings{});
  g.start();
  g.tap("Accept");
  ASSERT_TRUE(g.runUntilScene("mainMenue", 5.0));
  g.tap("Settings");
  EXPECT_EQ(g.reachedByKeys("SettingsPanel"), g.controlsOf("SettingsPanel"));
  g.tap("Controls");
  g.world->system<engine::EventSystem>()->setSelected(nullptr);
  EXPECT_EQ(g.reachedByKeys("ControlsPanel"), g.controlsOf("ControlsPanel"));

  // The back key cancels a remap first (the next press is not taken), then leaves each screen.
  g.tap("KeysDodge");
  ASSERT_TRUE(g.shown("RemapPrompt"));
  g.back();
  EXPECT_FALSE(g.shown("RemapPrompt"));
  EXPECT_TRUE(g.shown("ControlsPanel"));
  g.key("X");
  EXPECT_EQ(g.text("KeysDodge"), "SPACE");
  ASSERT_NE(g.focus(), nullptr);
  EXPECT_EQ(g.focus()->name(), "KeysDodge") << "the focus is back on the control remapped";

  // Back itself remapped: then Escape leaves nothing, and Backspace does.
  g.tap("KeysBack");
  g.key("Escape");
  EXPECT_FALSE(g.shown("RemapPrompt")) << "the back key cancels the remap of back too";
  EXPECT_TRUE(g.shown("ControlsPanel"));
  EXPECT_EQ(g.text("KeysBack"), "ESCAPE");
  g.tap("KeysKick");
  g.tap("Cancel");  // a finger's way out
  EXPECT_FALSE(g.shown("RemapPrompt"));
  EXPECT_EQ(g.text("KeysKick"), "K");
  g.tap("KeysBack");
  g.key("Backspace");
  EXPECT_EQ(g.text("KeysBack"), "BACKSPACE");
  g.key("Escape");
  EXPECT_TRUE(g.shown("ControlsPanel"));
  g.back();  // through the back key's first control, now Backspace
  EXPECT_TRUE(g.shown("SettingsPanel"));
  g.back();
  EXPECT_TRUE(g.shown("MainPanel"));
  EXPECT_EQ(g.scene(), "mainMenue");
}

// What the settings screen sets reaches the next fight as it loads: the play settings and the
// looks, each from its own button.
TEST(SettingsScreenKeys, TheNextFightIsBuiltWithTheSettingsAsTheyStand) {
  MenuLoop g(3, MenuLoop::WithSettings{});
  g.start();
  g.tap("Accept");
  ASSERT_TRUE(g.runUntilScene("mainMenue", 5.0));
  g.tap("Settings");
  for (const char* row : {"ControlScheme", "BlockMode", "SlowMotion", "CameraShake", "HitFlashes"}) g.tap(row);
  EXPECT_EQ(g.text("ControlScheme"), "CONTROLS: TOUCH");
  EXPECT_EQ(g.text("BlockMode"), "BLOCK: TOGGLE");
  EXPECT_EQ(g.text("SlowMotion"), "K.O. SLOW MOTION: OFF");
  g.tap("Back");
  g.tap("Play");
  ASSERT_TRUE(g.runUntilScene("GamePlay", 5.0));
  g.world->tick(MenuLoop::kFrame);
  auto* fk = g.world->findObjectOfType<game::FKManage>();
  ASSERT_NE(fk, nullptr);
  EXPECT_EQ(fk->ControlScheme, game::ControlSetUp::Mobile);
  EXPECT_TRUE(fk->BlockToggle);
  for (const auto* stats : g.world->findObjectsOfType<game::User_Stats>()) {
    const auto* hit = stats->gameObject().getComponent<game::HitReaction>();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->SlowMotionScale, 1.0f) << stats->gameObject().name();
    EXPECT_FALSE(stats->gameObject().getComponent<game::HitFeedback>()->Flashes);
  }
  EXPECT_TRUE(fk->LocalPlayer->getComponent<game::User_Stats>()->BlockToggle);
  EXPECT_FALSE(g.world->findObjectOfType<game::CameraRig>()->Shakes);
}

}  // namespace
