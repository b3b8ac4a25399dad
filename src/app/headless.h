// Headless runs: no window, no sound device, fixed 1/60 s frames as fast as the CPU allows.
#pragma once

#include <optional>

#include "app/game.h"
#include "platform/engine/engine.h"

namespace app {

// One frame of a headless run is one fixed physics step.
inline constexpr double kHeadlessFrame = engine::Time::kFixedStep;

/// Runs the game headless for `seconds` of frame time (until it quits when not given).
int runHeadless(LaunchOptions opts, std::optional<double> seconds);

}  // namespace app
