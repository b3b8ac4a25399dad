// The scenario runner: launches the game headless, runs a file's steps and checks its expectations.
#pragma once

#include <string>

#include "app/game.h"

namespace app {

/// Exit codes: 0 every expectation holds, 1 one does not, 2 the file is malformed.
int runScenarioFile(const std::string& path, LaunchOptions opts);

}  // namespace app
