// The scenario runner: launches the game headless, runs a file's steps and checks its expectations.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "app/game.h"
#include "platform/engine/frontend.h"

namespace app {

/// Exit codes: 0 every expectation holds, 1 one does not, 2 the file is malformed.
int runScenarioFile(const std::string& path, LaunchOptions opts);

/// What a windowed run adds to a scenario (screenshot mode): `frontend` is attached once the game has
/// launched and the steps' frames go through it (without one, through a null front-end); `finished`
/// sees the game after the last step, and a result other than 0 becomes the exit code.
struct ScenarioHooks {
  engine::Frontend* frontend = nullptr;
  std::function<int(Game&)> finished;
};

/// Runs the scenario in `text` (`name` appears in messages). Expectations that do not hold go to
/// `out`, one a line; what makes the file malformed goes to `err`. Same exit codes.
int runScenarioText(const std::string& text, const std::string& name, LaunchOptions opts, std::ostream& out,
                    std::ostream& err, const ScenarioHooks* hooks = nullptr);

/// runScenarioFile with hooks around the steps.
int runScenarioFile(const std::string& path, LaunchOptions opts, const ScenarioHooks& hooks);

}  // namespace app
