/*
 * Copies the loaded settings into a manager's fields, overwriting what they held; it requests no
 * ads itself.
 */
#include "ads/ads_settings.h"

#include "ads/ads_manager.h"

namespace ads {

void applySettings(Ads_Manager& m, const AdsSettings& s) {
  m.appID = s.appId;
  // All ten banner slots get the same unit id.
  for (std::string* unit :
       {&m.bannerSmallTL, &m.bannerSmallTR, &m.bannerLargeBL, &m.bannerLargeBR, &m.bannerSmallBL, &m.bannerLargeBRight,
        &m.LargebannerBL, &m.SmallbannerBL, &m.SmallbannerTL, &m.SmallbannerTR})
    *unit = s.bannerUnit;
  m.interstitialID = s.interstitialUnit;
  // Both interstitials likewise share one unit.
  m.interstitialLoadAdID = s.interstitialUnit;
  m.testBannerID = s.testBannerUnit;
  m.testInterstitialID = s.testInterstitialUnit;
  m.enableTestMode = s.testMode;
}

}  // namespace ads
