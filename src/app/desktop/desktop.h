// Windowed runs on the desktop: real frame times, drawing and sound; and screenshot runs.
#pragma once

#include <optional>
#include <string>

#include "app/game.h"

namespace app {

/// Opens the window and runs the game until it is closed or quits; returns the exit code.
int runDesktop(const LaunchOptions& opts);

/// Screenshot mode: opens the window, runs the scenario's steps first (when given), then fixed 1/60 s
/// frames until `atSeconds` of frame time since launch, saves that frame as a PNG to `file` and exits.
/// Exit codes: 0 saved, 1 no window or the file could not be written (or an expectation of the scenario
/// failed: the shot is saved all the same), 2 a malformed scenario. With `replay` (a run's file) the run
/// plays from the first frame as a shared one does, and `atSeconds` counts its frames of 1/60 s.
int runScreenshot(LaunchOptions opts, const std::string& file, double atSeconds,
                  const std::optional<std::string>& scenario, const std::optional<std::string>& replay = {});

}  // namespace app
