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

TEST(TapAds, WithoutANetworkEveryPressIsTheGames) {
  engine::Engine e;
  EXPECT_FALSE(adsdk::tapAds({10, 10}, e.ui()));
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
  const engine::Rect onTop = adsdk::bannerRect(adsdk::AdPosition::TopRight, adsdk::kStandardBanner, e.ui());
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
  for (const Case& c : cases) EXPECT_EQ(adsdk::tapAds(c.at, e.ui()), c.taken) << "at " << c.at.x << ", " << c.at.y;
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
  EXPECT_TRUE(adsdk::tapAds({5, 5}, e.ui())) << "over the banner, but the card covers it";
  EXPECT_TRUE(adsdk::tapAds({640, 360}, e.ui()));
  EXPECT_TRUE(screen.interstitialShowing());
  EXPECT_TRUE(adsdk::tapAds(adsdk::interstitialCloseRect(e.ui()).center(), e.ui()));
  EXPECT_FALSE(screen.interstitialShowing());
  e.frame(kFrame);
  EXPECT_EQ(leaving, 2);
  EXPECT_TRUE(left.empty()) << "the banner under the card was not tapped";
}

// Banners keep the SDK's sizes in logical pixels on every screen, inside the safe area's corners, and
// the close control stays a thumb wide inside the safe area.
TEST(AdPlaces, BannersKeepTheirLogicalSizeInTheSafeCornersAndTheCloseControlStaysReachable) {
  struct Case {
    const char* name;
    engine::ScreenInfo screen;
  };
  const Case cases[] = {
      {"1280x720", {{1280, 720}, 1, false, {0, 0, 0, 0}}},
      {"1920x1080", {{1920, 1080}, 1, false, {0, 0, 0, 0}}},
      {"844x390@3 with a notch", {{844, 390}, 3, true, {47, 0, 47, 21}}},
      {"873x393@2.75 with a right-hand notch", {{873, 393}, 2.75f, true, {0, 0, 44, 21}}},
      {"390x844@3 portrait", {{390, 844}, 3, true, {0, 47, 0, 34}}},
  };
  using adsdk::AdPosition;
  for (const Case& c : cases) {
    engine::Engine e;
    e.ui().setScreen(c.screen);
    const float k = c.screen.ratio;
    const engine::Rect safe = e.ui().safeRect();
    for (AdPosition at : {AdPosition::TopLeft, AdPosition::TopRight, AdPosition::BottomLeft, AdPosition::BottomRight})
      for (adsdk::AdSize size : {adsdk::kStandardBanner, adsdk::kMediumRectangle}) {
        const engine::Rect r = adsdk::bannerRect(at, size, e.ui());
        const std::string what = std::string(c.name) + ", " + std::string(adsdk::positionName(at)) + " " +
                                 std::to_string(size.width) + "x" + std::to_string(size.height);
        EXPECT_NEAR(r.size().x / k, static_cast<float>(size.width), 1e-3f) << what;
        EXPECT_NEAR(r.size().y / k, static_cast<float>(size.height), 1e-3f) << what;
        const bool left = at == AdPosition::TopLeft || at == AdPosition::BottomLeft;
        const bool top = at == AdPosition::TopLeft || at == AdPosition::TopRight;
        EXPECT_FLOAT_EQ(left ? r.min.x : r.max.x, left ? safe.min.x : safe.max.x) << what;
        EXPECT_FLOAT_EQ(top ? r.max.y : r.min.y, top ? safe.max.y : safe.min.y) << what;
      }
    const engine::Rect close = adsdk::interstitialCloseRect(e.ui());
    EXPECT_GE(close.min.x, safe.min.x) << c.name;
    EXPECT_LE(close.max.x, safe.max.x) << c.name;
    EXPECT_GE(close.min.y, safe.min.y) << c.name;
    EXPECT_LE(close.max.y, safe.max.y) << c.name;
    if (c.screen.touch) {
      EXPECT_GE(close.size().x / k, engine::Ui::kMinTouchTarget) << c.name;
      EXPECT_GE(close.size().y / k, engine::Ui::kMinTouchTarget) << c.name;
    }
  }
}

}  // namespace
