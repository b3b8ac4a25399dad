#include "app/scenario_runner.h"

#include <cstdio>

namespace app {

int runScenarioFile(const std::string& path, LaunchOptions) {
  std::fprintf(stderr, "quorvel: the scenario runner is not built yet (%s)\n", path.c_str());
  return 2;
}

}  // namespace app
