// The scenario runner: launches the game headless, runs a file's steps and checks its expectations.
#pragma once

#include <ostream>
#include <string>

#include "app/game.h"

namespace app {

/// Exit codes: 0 every expectation holds, 1 one does not, 2 the file is malformed.
int runScenarioFile(const std::string& path, LaunchOptions opts);

/// Runs the scenario in `text` (`name` appears in messages). Expectations that do not hold go to
/// `out`, one a line; what makes the file malformed goes to `err`. Same exit codes.
int runScenarioText(const std::string& text, const std::string& name, LaunchOptions opts, std::ostream& out,
                    std::ostream& err);

}  // namespace app
