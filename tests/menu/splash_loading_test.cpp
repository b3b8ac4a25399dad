// The boot splash's timeline: the advertising manager enabled at 0.2 s, banners asked for at 0.3 s, the
// menu load started at 3.5 s whatever happens to the ads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/splash_loading.h"
#include "platform/engine/engine.h"

namespace menutest {
namespace {

// Stands where the advertising manager stands: under its class name, recording what reaches it.
class AdsStandIn final : public engine::Behaviour<AdsStandIn> {
 public:
  static void describe(engine::ClassBuilder<AdsStandIn>& c) {
    c.name("Ads_Manager");
    for (const char* op : {"ShowSmallAdmobBannerTL", "ShowSmallAdmobBannerTR", "ShowLargeAdmobBannerBR",
                           "ShowLargeAdmobBannerBL", "HideLargeBannerBottomLeft"})
      c.op(op, std::function<void(AdsStandIn&, const engine::Args&)>(
                   [op](AdsStandIn& a, const engine::Args&) { a.calls.push_back(op); }));
  }
  void onStart() override { startedAt = engine().time().now; }
  std::vector<std::string> calls;
  double startedAt = -1;
};

struct SplashFixture {
  engine::Engine e;
  menu::splashLoading* splash = nullptr;
  AdsStandIn* ads = nullptr;

  void start(bool withAds) {
    e.addScene({"Splash"}, [this, withAds](engine::SceneBuild& b) {
      b.step([this, withAds] {
        splash = &e.createObject("Splash")->add<menu::splashLoading>();
        if (withAds) {
          engine::ObjectRef o = e.createObject("Ads");
          ads = &o->add<AdsStandIn>();
          ads->setEnabled(false);
          splash->ads = o;
        }
      });
    });
    e.addScene({"MainMenu"}, [](engine::SceneBuild& b) { b.step([] { engine::engine().createObject("menu"); }); });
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
  EXPECT_TRUE(f.ads->calls.empty());
  f.run(0.1);
  EXPECT_EQ(f.ads->calls, (std::vector<std::string>{"ShowSmallAdmobBannerTL", "ShowSmallAdmobBannerTR",
                                                    "ShowLargeAdmobBannerBR", "ShowLargeAdmobBannerBL",
                                                    "HideLargeBannerBottomLeft"}));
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
