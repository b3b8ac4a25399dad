// Windowed runs on the desktop: real frame times, drawing and sound.
#pragma once

#include "app/game.h"

namespace app {

/// Opens the window and runs the game until it is closed or quits; returns the exit code.
int runDesktop(const LaunchOptions& opts);

}  // namespace app
