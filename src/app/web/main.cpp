// The game in a web page: one launch on the page's canvas, one frame per animation frame.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "app/game.h"
#include "platform/android/bridge.h"
#include "platform/engine/frame_tick.h"
#include "platform/web/share_backend.h"
#include "platform/web/web_frontend.h"

namespace {

struct Launch {
  std::unique_ptr<engine::Frontend> frontend;
  std::unique_ptr<app::Game> game;
  std::optional<engine::FrameTick> tick;
};

// Lives as long as the page: main returns while the browser keeps calling the frame.
Launch& launch() {
  static Launch l;
  return l;
}

// A hidden tab gets no frames; the tick does not replay its return as one huge frame.
void frame() {
  if (!launch().tick->run()) {
    web::stopMainLoop();
    web::showMessage("Thanks for playing. Reload the page to play again.");
  }
}

}  // namespace

int main() {
  Launch& l = launch();
  std::string error;
  l.frontend = web::createWebFrontend(error);
  if (!l.frontend) {
    std::fprintf(stderr, "quorvel: %s\n", error.c_str());
    web::showMessage("Quorvel cannot start here: " + error + ".");
    return 1;
  }
  app::LaunchOptions opts;
  opts.contentDir = "/content";  // the data files are packed into the page's file system there
  opts.network = web::online();
  opts.locale = web::locale();
  opts.prefersReducedMotion = web::prefersReducedMotion();
  try {
    l.game = std::make_unique<app::Game>(opts);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "quorvel: %s\n", ex.what());
    web::showMessage(std::string("Quorvel cannot start: ") + ex.what());
    return 1;
  }
  bridge::setBackend(std::make_shared<web::ShareBackend>());
  l.frontend->attach(l.game->engine());
  l.tick.emplace(engine::FrameTick::realTime(*l.frontend, l.game->engine()));
  web::runMainLoop(frame);
  return 0;
}
