// Headless runs: no window, no sound device, fixed 1/60 s frames as fast as the CPU allows.
#pragma once

#include <optional>

#include "app/game.h"

namespace app {

inline constexpr double kHeadlessFrame = 1.0 / 60.0;

/// Runs the game headless for `seconds` of frame time (until it quits when not given).
int runHeadless(LaunchOptions opts, std::optional<double> seconds);

}  // namespace app
