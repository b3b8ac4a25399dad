// Scenario keys about the train ("train.speed", "train.engine").
#include "app/scenario_extensions.h"

namespace app {

void registerRailScenarioKeys() {
  addScenarioKey("train.", [](engine::Engine&, std::string_view) {
    return KeyAnswer{false, {}, "no train in this scene yet"};
  });
}

}  // namespace app
