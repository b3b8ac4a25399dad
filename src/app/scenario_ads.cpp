// Scenario keys about advertising ("ad.VIEWFIELD", "ad.interstitialsShown") and the player's close
// of an interstitial ({"closeInterstitial": true}).
#include <stdexcept>

#include "ads/ads_manager.h"
#include "app/scenario_extensions.h"
#include "platform/adsdk/screen.h"

namespace app {

void registerAdScenarioKeys() {
  addScenarioKey("ad.", [](engine::Engine&, std::string_view rest) {
    if (rest == "interstitialsShown") {
      adsdk::Screen* screen = adsdk::screen();
      if (!screen) return KeyAnswer{false, {}, "names nothing: this launch has no ad network"};
      return KeyAnswer{true, static_cast<int64_t>(screen->interstitialsShown()), {}};
    }
    ads::Ads_Manager* m = ads::Ads_Manager::liveInstance();
    if (!m) return KeyAnswer{false, {}, "names nothing yet: no advertising manager has been created"};
    // View fields answer "visible", "hidden" or "none"; flags and settings answer their values.
    const auto& fields = m->info().fields;
    auto it = fields.find(rest);
    if (it == fields.end() || !it->second.value)
      return KeyAnswer{false, {}, "names nothing: Ads_Manager has no field \"" + std::string(rest) + "\""};
    return KeyAnswer{true, it->second.value(*m), {}};
  });

  addScenarioStep("closeInterstitial", [](engine::Engine&, const nlohmann::json& step) {
    if (!step["closeInterstitial"].is_boolean() || !step["closeInterstitial"].get<bool>())
      throw std::invalid_argument("\"closeInterstitial\" takes true");
    adsdk::Screen* screen = adsdk::screen();
    // The close control exists only on a shown interstitial: pressing it otherwise is a failing step.
    if (!screen || !screen->closeInterstitial()) throw std::runtime_error("no interstitial is showing to close");
  });
}

}  // namespace app
