// Presses on the ads as the front-ends' pointer router hands them over: the interstitial takes every
// press and closes only from its close control; otherwise the banner on top under the press is tapped.
#include "platform/adsdk/ad_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adsdk/ad_network.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial.h"
#include "platform/adsdk/screen.h"
#include "platform/engine/engine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
const engine::Vec2 kScreen{1280, 720};
constexpr float kScale = 1;

TEST(TapAds, WithoutANetworkEveryPressIsTheGames) {
  engine::Engine e;
  EXPECT_FALSE(adsdk::tapAds({10, 10}, kScreen, kScale));
}

struct TapAdsTest : ::testing::Test {
  engine::Engine e;
  adsdk::AdNetwork net{e};
  std::vector<std::string> left;  // units whose ad took the player out, in order

  std::shared_ptr<adsdk::BannerView> banner(std::string unit, adsdk::AdSize size, adsdk::AdPosition at) {
    auto v = adsdk::BannerView::create(unit, size, at);
    v->leftApplication.subscribe(
        {{1, "l"}, [this](const adsdk::AdObject* s, const adsdk::EventArgs&) { left.push_back(s->unitId()); }});
    v->load({});
    e.frame(kFrame);
    return v;
  }
};

TEST_F(TapAdsTest, APressOnABannerTapsTheOneOnTopAndAPressBesideItIsTheGames) {
  // Two at one corner: the medium rectangle came last, so it is drawn over the small banner.
  auto small = banner("small", adsdk::kStandardBanner, adsdk::AdPosition::BottomLeft);
  auto medium = banner("medium", adsdk::kMediumRectangle, adsdk::AdPosition::BottomLeft);
  auto top = banner("top", adsdk::kStandardBanner, adsdk::AdPosition::TopRight);
  const engine::Rect onTop = adsdk::bannerRect(adsdk::AdPosition::TopRight, adsdk::kStandardBanner, kScreen, kScale);
  struct Case {
    engine::Vec2 at;
    bool taken;
  };
  const Case cases[] = {
      {{5, 5}, true},                           // both bottom-left banners: the medium rectangle
      {onTop.center(), true},                   // the top-right banner
      {{onTop.min.x - 1, onTop.max.y}, false},  // just left of it
      {{640, 360}, false},                      // mid-screen
      {{150, 200}, true},                       // above the small banner: the medium rectangle
      {{310, 25}, true},                        // right of the medium rectangle: the small banner
  };
  for (const Case& c : cases)
    EXPECT_EQ(adsdk::tapAds(c.at, kScreen, kScale), c.taken) << "at " << c.at.x << ", " << c.at.y;
  e.frame(kFrame);
  EXPECT_EQ(left, (std::vector<std::string>{"medium", "top", "medium", "small"}));
}

TEST_F(TapAdsTest, AShowingInterstitialTakesEveryPressAndClosesOnlyFromItsCloseControl) {
  auto under = banner("under", adsdk::kStandardBanner, adsdk::AdPosition::BottomLeft);
  auto ad = adsdk::Interstitial::create("inter");
  ad->load({});
  e.frame(kFrame);
  int leaving = 0;
  ad->leftApplication.subscribe({{1, "l"}, [&](const adsdk::AdObject*, const adsdk::EventArgs&) { ++leaving; }});
  ad->show();
  adsdk::Screen& screen = net.screen();
  EXPECT_TRUE(adsdk::tapAds({5, 5}, kScreen, kScale)) << "over the banner, but the card covers it";
  EXPECT_TRUE(adsdk::tapAds({640, 360}, kScreen, kScale));
  EXPECT_TRUE(screen.interstitialShowing());
  EXPECT_TRUE(adsdk::tapAds(adsdk::interstitialCloseRect(kScreen, kScale).center(), kScreen, kScale));
  EXPECT_FALSE(screen.interstitialShowing());
  e.frame(kFrame);
  EXPECT_EQ(leaving, 2);
  EXPECT_TRUE(left.empty()) << "the banner under the card was not tapped";
}

}  // namespace
