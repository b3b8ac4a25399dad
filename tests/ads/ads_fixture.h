// A launch with a simulated ad network and the advertising manager, as the splash makes it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "content/ads_settings.h"
#include "platform/adsdk/ad_network.h"
#include "platform/engine/engine.h"

namespace adstest {

constexpr double kFrame = 1.0 / 60.0;

inline ads::AdsSettings testSettings() {
  ads::AdsSettings s;
  s.appId = "app~ours";
  s.bannerUnit = "banner/ours";
  s.interstitialUnit = "interstitial/ours";
  s.testBannerUnit = "banner/test";
  s.testInterstitialUnit = "interstitial/test";
  return s;
}

struct AdsLaunch : ::testing::Test {
  engine::Engine e;
  std::unique_ptr<adsdk::AdNetwork> net;
  engine::ObjectRef obj;
  ads::Ads_Manager* m = nullptr;

  void network(adsdk::NetworkMode mode = adsdk::NetworkMode::Fill) {
    net = std::make_unique<adsdk::AdNetwork>(e, mode);
  }
  void offline() { e.app().reachability = engine::Reachability::NotReachable; }
  void online() { e.app().reachability = engine::Reachability::ReachableViaLocalAreaNetwork; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(kFrame);
  }
  /// Creates the manager's object and enables it; its start runs in the frame that follows.
  ads::Ads_Manager& start(const ads::AdsSettings& s = testSettings()) {
    if (!net) network();
    obj = content::createAdsManagerObject(e, s);
    m = &obj->get<ads::Ads_Manager>();
    m->setEnabled(true);
    frames(1);
    return *m;
  }
  /// Started, and every request answered.
  ads::Ads_Manager& startLoaded(adsdk::NetworkMode mode = adsdk::NetworkMode::Fill) {
    network(mode);
    start();
    frames(1);
    return *m;
  }
  /// The SDK raising `kind` for `target`, handed over in the next frame.
  void raise(const std::shared_ptr<adsdk::AdObject>& target, adsdk::EventKind kind) {
    ASSERT_TRUE(target);
    net->raiseFromAnyThread(target->id(), kind);
    frames(1);
  }
  size_t requests() const { return net->requests().size(); }
};

using ViewField = ads::Ads_Manager::BannerRef ads::Ads_Manager::*;

/// The ten view fields of the manager, by slot number (1..10).
inline ViewField viewOfSlot(int n) {
  using M = ads::Ads_Manager;
  static constexpr ViewField kViews[] = {
      &M::smallbannerView,   &M::largebannerView,   &M::largebannerViewRight, &M::largebannerViewBottomRight,
      &M::largebannerViewTL, &M::LargebannerViewBL, &M::SmallbannerViewBL,    &M::SmallbannerViewTL,
      &M::SmallbannerViewTR, &M::levelBannerView};
  return kViews[n - 1];
}

}  // namespace adstest
