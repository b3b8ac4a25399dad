/*
 * Steps one Game through a front-end that has no window, in fixed frames, until the count is
 * reached or a tick returns false.
 */
#include "app/headless.h"

#include <cmath>

#include "platform/engine/frame_tick.h"
#include "platform/engine/null_frontend.h"

namespace app {

int runHeadless(LaunchOptions opts, std::optional<double> seconds) {
  opts.headless = true;
  Game game(opts);
  engine::NullFrontend fe;
  fe.attach(game.engine());
  auto tick = engine::FrameTick::fixedStep(fe, game.engine(), kHeadlessFrame);
  // -1 stands for no limit; 0.5 s gives 30 frames.
  const long long frames = seconds ? std::llround(*seconds / kHeadlessFrame) : -1;
  for (long long i = 0; frames < 0 || i < frames; ++i)
    if (!tick.run()) break;
  return 0;
}

}  // namespace app
