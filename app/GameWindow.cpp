#include "app/GameWindow.h"

#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/Options.h"
#include "app/WindowRunner.h"
#include "engine/anim/AssetError.h"
#include "engine/audio/Mixer.h"
#include "engine/core/UserPaths.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/EventPump.h"
#include "game/content/FighterContent.h"
#include "game/fighter/User_Stats.h"
#include "game/scenes/GamePlayScene.h"
#include "game/watch/FightReport.h"
#include "game/menu/MenuProgress.h"

int runGameInWindow(const Options& options, const std::string& assetsDir, uint64_t seed, std::ostream& err) {
  WindowRunOptions window;
  window.size = options.size;
  window.fullscreen = options.fullscreen;
  window.screenshot = options.screenshot;
  window.reportFirstFrame = options.reportFirstFrame;
  window.frames = options.frames > 0 ? options.frames : (options.screenshot.empty() ? 0 : 1);

  std::unique_ptr<WindowRunner> runner;
  try {
    runner = std::make_unique<WindowRunner>(window);
  } catch (const std::exception& e) {  // no display, an old OpenGL, a missing font
    err << "ringside: " << e.what() << "\n";
    return 1;
  }
  std::unique_ptr<game::FighterContent> content;
  engine::InputBindings bindings;
  try {
    content = std::make_unique<game::FighterContent>(assetsDir);
    const std::string bindingsFile = assetsDir + "/input/bindings.json";
    bindings = engine::InputBindings::fromFile(bindingsFile);
    bindings.require(game::User_Stats::kInputAxes, game::User_Stats::kInputButtons, bindingsFile);
  } catch (const std::exception& e) {
    err << "ringside: cannot start: " << e.what() << "\n";
    return 1;
  }

  // Seeded as headless watch seeds its first fight, so that a seed shows the same fight in the
  // window as in the report (at the screenshot's fixed step).
  engine::World world(game::fightSeed(seed, 1));
  world.log().openDefaultFile();
  world.input().setBindings(std::move(bindings));
  if (!options.dataDir.empty())
    world.prefs().open(options.dataDir);
  else if (!options.watch)
    world.prefs().open(engine::userDataDir());
  // What the main menu leaves for the fight, until the menus lead there themselves.
  game::leaveProgressForFight(world.prefs());

  world.addSystem(std::make_unique<engine::Mixer>(world));
  game::GamePlaySettings settings;
  settings.controlScheme = options.touch ? game::ControlSetUp::Mobile : game::ControlSetUp::Keyboard;
  settings.watch = options.watch;
  settings.arenaSeed = seed;
  game::GamePlayScene::add(world, *content, settings);
  world.scenes().load(game::GamePlayScene::kName);

  // The window losing or regaining focus reaches the scene as a message, so the fight pauses
  // itself while the player is away.
  bool focused = true;
  return runner->run(world, err, [&focused](engine::World& w) {
    auto* pump = w.system<engine::EventPump>();
    if (!pump || pump->hasFocus() == focused) return;
    focused = pump->hasFocus();
    for (engine::GameObject* o : w.objects()) o->sendMessage("OnApplicationFocus", engine::MessageArg::ofInt(focused ? 1 : 0));
  });
}
