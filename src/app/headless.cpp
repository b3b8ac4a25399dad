#include "app/headless.h"

namespace app {

int runHeadless(LaunchOptions opts, std::optional<double> seconds) {
  opts.headless = true;
  Game game(opts);
  const long long frames = seconds ? static_cast<long long>(*seconds / kHeadlessFrame + 0.5) : -1;
  for (long long i = 0; frames < 0 || i < frames; ++i) {
    game.frame(kHeadlessFrame);
    if (game.engine().app().quitRequested()) break;
  }
  return 0;
}

}  // namespace app
