// What the player sees: banners that are shown and loaded, and one interstitial until it is closed.
#include "platform/adsdk/screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/adsdk/ad_network.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial.h"
#include "platform/engine/engine.h"

namespace {

// Drives an ad network through one engine and reads the outcome back from the network's screen.
// Tests create and load ads, step the engine by a frame so that pending work is handed over, then
// ask the screen which banners are visible or which interstitial holds it. Taps and closing go in
// through the screen, and the matching events come out at the ad objects on the following frame. A
// check placed before e.frame therefore sees the old state, and one placed after it sees the new.
constexpr double kFrame = 1.0 / 60.0;

struct ScreenTest : ::testing::Test {
  // Members are built from top to bottom: the network takes the engine and the screen reference
  // comes from the network, so this order must stay.
  engine::Engine e;
  adsdk::AdNetwork net{e};
  adsdk::Screen& screen = net.screen();

  // Loading completes in a frame, so the helper steps one; that step also hands over whatever else
  // is pending in the shared engine. The caller must keep the returned pointer, because a view
  // leaves the screen when its last owner goes.
  std::shared_ptr<adsdk::BannerView> loadedBanner(adsdk::AdSize size, adsdk::AdPosition at, std::string unit = "b") {
    auto v = adsdk::BannerView::create(std::move(unit), size, at);
    v->load({});
    e.frame(kFrame);
    return v;
  }
  std::shared_ptr<adsdk::Interstitial> loadedInterstitial(std::string unit = "i") {
    auto ad = adsdk::Interstitial::create(std::move(unit));
    ad->load({});
    e.frame(kFrame);
    return ad;
  }
};

}  // namespace

TEST_F(ScreenTest, ABannerIsSeenOnlyWhileShownLoadedAndNotDestroyed) {
  auto v = adsdk::BannerView::create("b", adsdk::kMediumRectangle, adsdk::AdPosition::BottomRight);
  // A new view counts as shown before it has an ad, so being shown is not enough to be visible.
  EXPECT_TRUE(v->isShown());
  EXPECT_TRUE(screen.visibleBanners().empty()) << "an empty view is not seen";
  v->hide();
  v->load({});
  e.frame(kFrame);
  EXPECT_TRUE(v->isLoaded());
  EXPECT_TRUE(screen.visibleBanners().empty()) << "hidden";
  v->show();
  auto seen = screen.visibleBanners();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].position, adsdk::AdPosition::BottomRight);
  EXPECT_EQ(seen[0].size, adsdk::kMediumRectangle);
  EXPECT_EQ(seen[0].unitId, "b");
  v->destroy();
  EXPECT_TRUE(screen.visibleBanners().empty());
  v->show();
  EXPECT_TRUE(screen.visibleBanners().empty()) << "a destroyed view stays off screen";
}

TEST_F(ScreenTest, AViewShownBeforeItLoadedAppearsWhenItLoads) {
  auto v = adsdk::BannerView::create("b", adsdk::kStandardBanner, adsdk::AdPosition::TopRight);
  v->hide();
  v->load({});
  // The load is still pending here, so the view is marked as shown but has nothing to display
  // until the frame delivers its ad.
  v->show();
  EXPECT_TRUE(screen.visibleBanners().empty());
  e.frame(kFrame);
  EXPECT_EQ(screen.visibleBanners().size(), 1u);
}

TEST_F(ScreenTest, BannersAtOneCornerAreListedInCreationOrder) {
  auto a = loadedBanner(adsdk::kStandardBanner, adsdk::AdPosition::TopLeft, "first");
  auto b = loadedBanner(adsdk::kStandardBanner, adsdk::AdPosition::TopLeft, "second");
  auto seen = screen.visibleBanners();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].unitId, "first");
  EXPECT_EQ(seen[1].unitId, "second");
  // This drops the only owner of the first view without calling destroy; the second one alone
  // remains.
  a.reset();
  EXPECT_EQ(screen.visibleBanners().size(), 1u) << "a view that is gone leaves the screen";
}

TEST_F(ScreenTest, AShownInterstitialStaysUntilClosedAndHoldsTheFocusMeanwhile) {
  auto ad = loadedInterstitial("inter");
  int closed = 0;
  ad->closed.subscribe({{1, "closed"}, [&](const adsdk::AdObject*, const adsdk::EventArgs&) { ++closed; }});
  ad->show();
  EXPECT_TRUE(screen.interstitialShowing());
  EXPECT_EQ(screen.interstitialUnit(), "inter");
  EXPECT_EQ(screen.interstitialsShown(), 1);
  EXPECT_FALSE(ad->isLoaded()) << "an interstitial is shown once";
  const double before = e.time().now;
  // 600 frames of 1/60 s make the 10 seconds checked below, and the ad does not close by itself in
  // that time.
  for (int f = 0; f < 600; ++f) e.frame(kFrame);
  EXPECT_TRUE(screen.interstitialShowing());
  // The ad covers the game as another app would: the game has no focus (its focus handlers stop game
  // time and sound); the engine's own clock is left to them.
  EXPECT_FALSE(e.hasFocus());
  EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
  EXPECT_NEAR(e.time().now - before, 10.0, 1e-6);
  EXPECT_EQ(closed, 0);

  EXPECT_TRUE(screen.closeInterstitial());
  EXPECT_FALSE(screen.interstitialShowing());
  EXPECT_EQ(closed, 0) << "the closed event comes with the next frame's hand-over";
  e.frame(kFrame);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(e.hasFocus());
  // Nothing is showing any more, so a second close is refused and the next frame raises no second
  // event: the count stays at 1.
  EXPECT_FALSE(screen.closeInterstitial());
  e.frame(kFrame);
  EXPECT_EQ(closed, 1);
}

TEST_F(ScreenTest, ShowDoesNothingUnlessLoadedAndOneInterstitialHoldsTheScreen) {
  auto notLoaded = adsdk::Interstitial::create("x");
  notLoaded->show();
  EXPECT_FALSE(screen.interstitialShowing());
  auto first = loadedInterstitial("first");
  auto second = loadedInterstitial("second");
  first->show();
  second->show();
  EXPECT_EQ(screen.interstitialUnit(), "first");
  EXPECT_TRUE(second->isLoaded()) << "the one that could not show keeps its ad";
  EXPECT_EQ(screen.interstitialsShown(), 1);
  screen.closeInterstitial();
  // Closing frees the screen at once, with no frame in between. The refused attempt was not
  // counted, so the total goes from 1 to 2.
  second->show();
  EXPECT_EQ(screen.interstitialUnit(), "second");
  EXPECT_EQ(screen.interstitialsShown(), 2);
}

TEST_F(ScreenTest, AClosedInterstitialLivesUntilItsClosedEventWasToldEvenWhenDroppedMeanwhile) {
  auto ad = loadedInterstitial();
  bool told = false;
  ad->closed.subscribe({{1, "closed"}, [&](const adsdk::AdObject* s, const adsdk::EventArgs&) {
                          told = true;
                          EXPECT_EQ(s->unitId(), "i");
                        }});
  ad->show();
  screen.closeInterstitial();
  // A weak pointer watches without owning. After the reset the test holds no owner, yet the ad
  // must survive because the pending event still passes a raw pointer to it.
  std::weak_ptr<adsdk::Interstitial> watch = ad;
  ad.reset();
  EXPECT_FALSE(watch.expired());
  e.frame(kFrame);
  EXPECT_TRUE(told);
  EXPECT_TRUE(watch.expired());
}

TEST_F(ScreenTest, TapsRaiseLeavingEventsOnTheNextFrame) {
  auto ad = loadedInterstitial("inter");
  auto hidden = loadedBanner(adsdk::kStandardBanner, adsdk::AdPosition::TopLeft, "hidden");
  hidden->hide();
  auto shown = loadedBanner(adsdk::kStandardBanner, adsdk::AdPosition::TopRight, "shown");
  std::vector<std::string> left;
  auto record = [&](const adsdk::AdObject* s, const adsdk::EventArgs&) { left.push_back(s->unitId()); };
  hidden->leftApplication.subscribe({{1, "l"}, record});
  shown->leftApplication.subscribe({{1, "l"}, record});
  EXPECT_TRUE(screen.tapBanner(0));  // the only one on screen
  // The index counts visible banners only. The hidden one was created first but takes no place, so
  // 0 is "shown" and 1 is out of range.
  EXPECT_FALSE(screen.tapBanner(1));
  EXPECT_FALSE(screen.tapInterstitial());
  ad->leftApplication.subscribe({{1, "l"}, record});
  ad->show();
  EXPECT_TRUE(screen.tapInterstitial());
  EXPECT_TRUE(left.empty());
  e.frame(kFrame);
  // Both taps waited for this frame and arrive in the order they were made.
  EXPECT_EQ(left, (std::vector<std::string>{"shown", "inter"}));
  EXPECT_TRUE(screen.interstitialShowing()) << "leaving does not close it";
}

TEST_F(ScreenTest, HouseAdsAreServedFromTheCardsHandedOverTheSameForTheSameUnitAndPlace) {
  EXPECT_EQ(screen.houseAdFor("b"), nullptr) << "no cards, nothing served";
  screen.setHouseAds({{"One", "", "", {}, {}}, {"Two", "", "", {}, {}}, {"Three", "", "", {}, {}}});
  const adsdk::HouseAd* first = screen.houseAdFor("b", 1);
  ASSERT_NE(first, nullptr);
  // Comparing pointers asks for the very same card, not merely one with equal text.
  EXPECT_EQ(screen.houseAdFor("b", 1), first);
  // Several units and places between them reach more than one card.
  std::set<std::string> titles;
  // The set drops repeated titles, so more than one entry over eight places of one unit proves
  // that the place takes part in the choice.
  for (int place = 0; place < 8; ++place) titles.insert(screen.houseAdFor("b", place)->title);
  EXPECT_GT(titles.size(), 1u);
}
