#include "app/desktop.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/frontend.h"

namespace app {

int runDesktop(const LaunchOptions& opts) {
  std::string error;
  auto fe = engine::createDesktopFrontend({}, error);
  if (!fe) {
    std::fprintf(stderr, "quorvel: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  Game game(opts);
  fe->attach(game.engine());
  double last = fe->seconds();
  while (fe->pollEvents(game.engine()) && !game.engine().app().quitRequested()) {
    const double now = fe->seconds();
    // A stall (window dragged, breakpoint) is not replayed as one huge frame.
    const double dt = std::clamp(now - last, 0.0, 0.1);
    last = now;
    game.frame(dt);
  }
  return 0;
}

}  // namespace app
