// What the player sees of the ads: the banners on screen and the interstitial covering it.
// The renderer reads this and forwards the player's taps and the close control here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/house_ad.h"

namespace adsdk {

class BannerView;
class Interstitial;

/// A banner the player sees.
struct BannerOnScreen {
  AdPosition position;
  AdSize size;
  std::string unitId;
};

class Screen {
 public:
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  /// The banners on screen, in creation order (banners at one corner overlap in this order).
  std::vector<BannerOnScreen> visibleBanners() const;
  /// The same without copies, for what asks every frame (the layout).
  void forEachBanner(const std::function<void(AdPosition, AdSize)>& fn) const;
  bool interstitialShowing() const { return showing_ != nullptr; }
  /// The unit of the interstitial on screen, "" when none is.
  std::string interstitialUnit() const;
  /// Interstitials shown since the network started.
  int interstitialsShown() const { return shownCount_; }

  /// The close control: takes the interstitial off the screen; its closed event follows on the
  /// next frame. False when none was showing.
  bool closeInterstitial();
  /// A tap on banner `i` of visibleBanners(): it raises its leaving-application event.
  bool tapBanner(size_t i);
  /// A tap on the interstitial: it raises its leaving-application event and stays on screen.
  bool tapInterstitial();

  /// The creatives the network serves; none until the game hands them over.
  void setHouseAds(std::vector<HouseAd> ads) { houseAds_ = std::move(ads); }
  /// The creative served for a unit at a place (test units are shared by many slots, so the place
  /// counts too); the same pair always gets the same card. nullptr when there are none.
  const HouseAd* houseAdFor(const std::string& unit, int place = 0) const;

 private:
  friend class detail::Core;
  friend class BannerView;
  friend class Interstitial;
  explicit Screen(detail::Core& core) : core_(core) {}

  detail::Core& core_;
  std::vector<BannerView*> banners_;  // live views in creation order; each removes itself when it goes
  std::shared_ptr<Interstitial> showing_;
  std::vector<std::shared_ptr<Interstitial>> closing_;  // kept until their closed event is handed over
  int shownCount_ = 0;
  std::vector<HouseAd> houseAds_;
};

/// The screen of the current ad network, or nullptr when none is installed.
Screen* screen();

}  // namespace adsdk
