#include "app/headless.h"

#include <cmath>

namespace app {

int runHeadless(LaunchOptions opts, std::optional<double> seconds) {
  opts.headless = true;
  Game game(opts);
  const long long frames = seconds ? std::llround(*seconds / kHeadlessFrame) : -1;
  for (long long i = 0; frames < 0 || i < frames; ++i) {
    game.frame(kHeadlessFrame);
    if (game.engine().app().quitRequested()) break;
  }
  return 0;
}

}  // namespace app
