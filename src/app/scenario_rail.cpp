// Scenario keys about the train ("train.speed", "train.engine"), answered by the first live locomotive.
#include <cmath>

#include "app/scenario_extensions.h"
#include "platform/rail/locomotive.h"

namespace app {

void registerRailScenarioKeys() {
  addScenarioKey("train.", [](engine::Engine& e, std::string_view rest) {
    const auto locos = e.liveComponents<rail::Locomotive>();
    if (locos.empty()) return KeyAnswer{false, {}, "names nothing yet: no live locomotive in this scene"};
    const rail::Locomotive& loco = *locos.front();
    if (rest == "speed") return KeyAnswer{true, static_cast<double>(std::fabs(loco.speedKmh())), {}};
    if (rest == "engine") return KeyAnswer{true, loco.engineOn, {}};
    return KeyAnswer{false, {}, "names nothing: the train answers \"train.speed\" and \"train.engine\""};
  });
}

}  // namespace app
