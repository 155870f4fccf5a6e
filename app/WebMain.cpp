// The ringside program of the web page: the whole game in the page's canvas, each frame called
// by the browser (requestAnimationFrame), never a loop of its own. The page (web/shell.html)
// passes the command line: the canvas size, --touch on a touch screen, --data-dir of the
// folder it keeps in the browser's storage, and whatever the address's query adds.
#include <emscripten.h>

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GraphicsQuality.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "engine/core/World.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/UrlPolicy.h"
#include "engine/platform/WebUrlOpener.h"
#include "game/Game.h"

namespace {

// Where the page's data package puts the game's data files.
constexpr const char* kAssets = "/assets";

// The page shows a message in place of the canvas (web/shell.html).
EM_JS(void, ringsidePageFailed, (const char* why), { ringsidePage.failed(UTF8ToString(why)); });
// Copies the data folder to the browser's storage (a failure is the page's to show).
EM_JS(void, ringsidePageSaved, (), { ringsidePage.syncStorage(); });
EM_JS(void, ringsidePageRunning, (), { ringsidePage.running(); });

// Everything the frames use, made once and kept for the page's life: the browser calls the
// frame function long after main() has returned.
struct Page {
  std::unique_ptr<game::Game> game;
  std::unique_ptr<WindowRunner> runner;
  std::unique_ptr<engine::WebUrlOpener> urls;
  engine::World* world = nullptr;
  std::string state;  // the last stateJson(), kept for the page's reader
  bool shown = false;  // the first frame has been drawn
  std::string quality;         // the settings' graphics quality last applied
  std::string forcedQuality;   // the page's address gave one; "" for none
};

Page* thePage = nullptr;

void frame(void* arg) {
  Page& page = *static_cast<Page*>(arg);
  bool newWorld = false;  // "Watch again" and the way back from it make new worlds
  const std::optional<int> status = page.runner->step(std::cerr, [&page, &newWorld](engine::World&) {
    engine::EventPump* pump = page.runner->pump();
    const game::Game::WindowFrame next = page.game->beforeFrame(!pump || pump->hasFocus());
    newWorld = next.newWorld;
    return NextFrame{next.world, next.newWorld, next.seconds};
  });
  followRenderQuality(*page.runner, *page.game, page.forcedQuality, page.quality);
  if (newWorld) {
    page.world = page.runner->current();
    page.world->prefs().setSaved([] { ringsidePageSaved(); });
  }
  if (status) {
    emscripten_cancel_main_loop();
    ringsidePageFailed("The game has stopped. Reload the page to play again.");
  } else if (!page.shown) {
    page.shown = true;
    ringsidePageRunning();  // the load screen goes once there is a frame to see
  }
}

int start(const Options& options) {
  auto* page = new Page;  // never freed: see Page
  thePage = page;
  try {
    page->game = std::make_unique<game::Game>(kAssets);
    WindowRunOptions window;
    window.size = options.size;
    window.vsync = false;  // the browser's frame callback already follows the display
    window.paced = true;
    page->runner = std::make_unique<WindowRunner>(window);
  } catch (const std::exception& e) {
    ringsidePageFailed(e.what());
    return 1;
  }
  engine::UrlPolicy policy;
  policy.allowFile(page->game->policyFile());
  page->urls = std::make_unique<engine::WebUrlOpener>(policy, kAssets);
  const game::GameOptions play = options.gameOptions(options.seed.value_or(0));
  // As in the window: the address's --quality wins, else the player's setting.
  page->forcedQuality = options.quality;
  auto start = [&] { return &page->game->startWindowWorld(play, *page->urls, std::cout, std::cerr); };
  page->world = startAtRenderQuality(*page->runner, *page->game, page->forcedQuality, play.seed, start(), start);
  page->quality = page->game->windowSettings().graphicsQuality;
  page->world->prefs().setSaved([] { ringsidePageSaved(); });
  page->runner->begin(*page->world);
  emscripten_set_main_loop_arg(frame, page, 0, false);
  return 0;
}

}  // namespace

// What the game shows now (game::Game::stateJson), for the page and its tests. Valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ringside_state() {
  if (!thePage || !thePage->game) return "{}";
  thePage->state = thePage->game->stateJson();
  return thePage->state.c_str();
}

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  Options options;
  try {
    options = Options::parse(args);
  } catch (const std::exception& e) {
    ringsidePageFailed((std::string("The page's address asks for something the game does not know: ") + e.what())
                           .c_str());
    return 2;
  }
  std::cerr << "ringside: seed " << options.seed.value_or(0) << "\n";
  return start(options);
}
