// Scenario keys about advertising ("ad.VIEWFIELD", "ad.interstitialsShown").
#include "app/scenario_extensions.h"

namespace app {

void registerAdScenarioKeys() {
  addScenarioKey("ad.", [](engine::Engine&, std::string_view) {
    return KeyAnswer{false, {}, "the advertising manager is not built yet"};
  });
}

}  // namespace app
