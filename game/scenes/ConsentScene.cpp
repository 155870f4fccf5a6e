// The consent screen, the first scene the game starts: a panel that says what the game keeps
// (progress on this device, a local crash log without any identifier of the machine or the
// person, nothing sent anywhere) with an accept control and a "read more" control that opens
// the privacy page; once accepted (now or on an earlier run) a loading screen, and the main
// menu (build index 1) 4 game seconds later. The back key quits the game after the frame.
#include "game/scenes/ConsentScene.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/BackKey.h"
#include "game/menu/ControllerRefocus.h"
#include "game/menu/MainMenu.h"
#include "game/menu/privacyPOlicy.h"
#include "game/scenes/UiKit.h"

namespace game {

namespace {

constexpr const char* kSummary =
    "Ringside keeps your progress (coins, level, your fighter) on this device.\n\n"
    "If the game crashes it writes a crash log on this device too: the error, the screen you "
    "were on and the build. It records no name, address or identifier of you or your "
    "device.\n\n"
    "Nothing is sent anywhere. There are no ads, no accounts and no tracking.";

constexpr glm::vec3 kBackdrop{0.06f, 0.03f, 0.04f};
constexpr glm::vec2 kBoxSize{820.0f, 470.0f};
// What a small or portrait screen keeps room for, drawing the rest larger: the box, a margin
// and the address line under it.
constexpr glm::vec2 kLeastRoom{kBoxSize.x + 40.0f, kBoxSize.y + 90.0f};

void consentPanel(UiKit& kit, ConsentScene& s, privacyPOlicy& policy) {
  s.panel = &kit.group(*s.canvas, "PrivacyPolicyPanel");
  auto& box = kit.element<engine::Image>(*s.panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, kBoxSize);
  box.imageName = "rounded";
  box.color = {0.08f, 0.08f, 0.11f, 0.95f};
  engine::GameObject& b = box.gameObject();
  kit.label(b, "Title", {0.5f, 0.0f}, {0.0f, 28.0f}, {760.0f, 50.0f}, 40.0f, "BEFORE YOU PLAY").color = UiKit::kGold;
  engine::Text& summary = kit.label(b, "Summary", {0.5f, 0.0f}, {0.0f, 100.0f}, {740.0f, 250.0f}, 22.0f, kSummary,
                                    engine::TextAlign::Left);
  summary.wrap = true;
  engine::Button& accept = kit.button(b, "Accept", {0.5f, 1.0f}, {-130.0f, -36.0f}, "ACCEPT", policy, "privacy_accept");
  kit.button(b, "ReadMore", {0.5f, 1.0f}, {130.0f, -36.0f}, "READ MORE", policy, "read_more");
  policy.AddressText =
      &kit.label(*s.panel, "Address", {0.5f, 1.0f}, {0.0f, -30.0f}, {1200.0f, 24.0f}, 16.0f, "");
  kit.focusPanel(*s.panel, accept.gameObject());
}

}  // namespace

ConsentScene ConsentScene::build(engine::World& w, const ConsentSettings& settings) {
  ConsentScene s;
  engine::GameObject& camera = w.create("ConsentCamera");
  camera.setTag("MainCamera");
  camera.addComponent<engine::Camera>();
  // The backdrop's colour is the clear's (which the renderer takes as linear, and shows its
  // square root): a full-screen quad blended over the clear cost the first frame most of its
  // pixels' time.
  camera.addComponent<engine::RenderEnvironment>().background = kBackdrop * kBackdrop;

  UiKit kit(w);
  s.canvas = &kit.canvas("Consent");
  s.canvas->getComponent<engine::Canvas>()->leastSize = kLeastRoom;
  // The screen's component goes first: its creation decides which panel shows.
  privacyPOlicy& policy = s.canvas->addComponent<privacyPOlicy>();
  s.policy = &policy;
  policy.Opener = settings.urls;
  policy.PolicyAddress = settings.policyAddress;
  consentPanel(kit, s, policy);

  engine::Image& loading = kit.panel(*s.canvas, "LoadingPanel", {0.02f, 0.02f, 0.03f, 1.0f});
  loading.modal = true;
  s.loading = &loading.gameObject();
  kit.label(*s.loading, "Loading", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f}, 44.0f, "LOADING...");
  s.loading->setActive(false);
  policy.pravacy_policy = s.panel;
  policy.loadong = s.loading;

  s.exit = &s.canvas->addComponent<MainMenu>();
  s.exit->Opener = settings.urls;
  auto& back = s.canvas->addComponent<BackKey>();
  back.Actions = {{nullptr, s.exit, "QuitGame"}};
  auto& refocus = s.canvas->addComponent<ControllerRefocus>();
  refocus.Menu = s.panel;
  for (const PanelFocus::Panel& p : kit.focusOrder()) refocus.Panels.push_back({p.panel, p.first});
  return s;
}

void ConsentScene::add(engine::World& world, const ConsentSettings& settings) {
  world.scenes().add(kBuildIndex, kName, [settings](engine::World& w) { ConsentScene::build(w, settings); });
}

}  // namespace game
