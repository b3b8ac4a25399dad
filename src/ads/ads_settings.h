// The advertising settings of the game (application id, ad units, test units) and how the manager
// takes them.
#pragma once

#include <string>

namespace ads {

class Ads_Manager;

/// Our settings for the ad network; content/ads.json holds them.
struct AdsSettings {
  std::string appId;
  std::string bannerUnit;        // every banner slot's unit
  std::string interstitialUnit;  // both interstitial slots' unit
  std::string testBannerUnit;    // the network's public test units, used in test mode
  std::string testInterstitialUnit;
  bool testMode = false;  // the scene's `enableTestMode`
};

/// Puts the settings into the manager's fields: the ten banner units, the two interstitial units,
/// the test units, the application id and the test-mode switch.
void applySettings(Ads_Manager& m, const AdsSettings& s);

}  // namespace ads
