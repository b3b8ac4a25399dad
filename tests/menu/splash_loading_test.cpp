// The boot splash's timeline: the advertising manager enabled at 0.2 s, banners asked for at 0.3 s, the
// menu load started at 3.5 s whatever happens to the ads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "content/ads_settings.h"
#include "menu/splash_loading.h"
#include "platform/adsdk/ad_network.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace menutest {
namespace {

struct SplashFixture {
  // A handle of an earlier test's engine would resolve against this one.
  SplashFixture() { ads::Ads_Manager::Instance = {}; }
  engine::Engine e;
  adsdk::AdNetwork network{e, adsdk::NetworkMode::Fill};
  menu::splashLoading* splash = nullptr;
  ads::Ads_Manager* ads = nullptr;

  void start(bool withAds) {
    e.addScene({"Splash"}, [this, withAds](engine::SceneBuild& b) {
      b.step([this, withAds] {
        splash = &e.createObject("Splash")->add<menu::splashLoading>();
        if (withAds) {
          splash->ads = content::createAdsManagerObject(
              e, {"app", "banner", "interstitial", "test banner", "test interstitial", false});
          ads = splash->ads->find<ads::Ads_Manager>();
        }
      });
    });
    e.addScene({"MainMenu"}, [](engine::SceneBuild& b) { b.step([&e = b.engine()] { e.createObject("menu"); }); });
    e.time().scale = 0.25;  // whatever came before, the splash runs at normal speed
    e.loadSceneNow("Splash");
  }
  void run(double seconds) {
    for (long long i = 0, n = static_cast<long long>(seconds * 60 + 0.5); i < n; ++i) e.frame(1.0 / 60);
  }
};

TEST(SplashLoading, EnablesAdsAtPointTwoAndAsksForBannersAtPointThree) {
  SplashFixture f;
  f.start(true);
  f.run(0.19);
  EXPECT_EQ(f.e.time().scale, 1);
  EXPECT_FALSE(f.ads->enabled());
  f.run(0.03);
  EXPECT_TRUE(f.ads->enabled());
  EXPECT_EQ(ads::Ads_Manager::liveInstance(), f.ads);
  EXPECT_NE(ads::Ads_Manager::viewState(f.ads->smallbannerView), "visible");
  f.run(0.1);
  // The five operations in order: slot 6's hide comes last and leaves the two rectangles of slots 2 and 3.
  EXPECT_EQ(ads::Ads_Manager::viewState(f.ads->smallbannerView), "visible");
  EXPECT_EQ(ads::Ads_Manager::viewState(f.ads->levelBannerView), "visible");
  EXPECT_EQ(ads::Ads_Manager::viewState(f.ads->largebannerViewRight), "visible");
  EXPECT_EQ(ads::Ads_Manager::viewState(f.ads->largebannerView), "visible");
  EXPECT_EQ(ads::Ads_Manager::viewState(f.ads->LargebannerViewBL), "hidden");
}

TEST(SplashLoading, MenuLoadStartsAtThreePointFiveWithOrWithoutAds) {
  for (bool withAds : {true, false}) {
    SplashFixture f;
    f.start(withAds);
    f.run(3.49);
    EXPECT_EQ(f.e.sceneName(), "Splash") << withAds;
    f.run(0.06);  // the one-step menu builds in the frame its load starts and comes up in the next
    EXPECT_EQ(f.e.sceneName(), "MainMenu") << withAds;
    EXPECT_EQ(f.e.app().log.contains("fault: splashLoading.loadAds"), !withAds);
  }
}

}  // namespace
}  // namespace menutest
