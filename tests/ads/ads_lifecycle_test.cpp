// The manager's creation, start, initialisation and requests.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/adsdk/screen.h"
#include "platform/engine/scene_loader.h"

using ads::Ads_Manager;
using adstest::AdsLaunch;
using adstest::viewOfSlot;

// The scene Next builds an object of its own, so a real scene change happens while the manager's
// object must stay alive. The count of 12 is ten banners plus two interstitials; a second start
// after the load would raise it.
TEST_F(AdsLaunch, CreationKeepsTheScreenAwakePublishesTheInstanceAndSurvivesSceneLoads) {
  e.addScene({"Next"}, [](engine::SceneBuild& b) { b.step([&e = b.engine()] { e.createObject("thing"); }); });
  // A different timeout is set beforehand, so the check below shows that the manager changed it.
  e.app().sleepTimeout = 30;
  Ads_Manager& mgr = start();
  EXPECT_EQ(e.app().sleepTimeout, engine::AppServices::kNeverSleep);
  EXPECT_EQ(Ads_Manager::liveInstance(), &mgr);
  e.loadSceneNow("Next");
  frames(2);
  EXPECT_EQ(Ads_Manager::liveInstance(), &mgr);
  EXPECT_TRUE(obj.alive());
  EXPECT_EQ(requests(), 12u) << "the start ran once";
}

// The timeout is put back to 30 after the first manager has set it, and is checked before the
// second is enabled. That pins the change to creation, while the duplicate's removal is checked
// after enabling and two more frames.
TEST_F(AdsLaunch, ASecondManagerKeepsTheScreenAwakeDestroysItsOwnObjectAndTakesNoPart) {
  Ads_Manager& first = start();
  // This frame delivers the answers to the first manager's requests, which the loaded flag checked
  // at the end depends on.
  frames(1);
  e.app().sleepTimeout = 30;
  engine::ObjectRef second = content::createAdsManagerObject(e, adstest::testSettings());
  EXPECT_EQ(e.app().sleepTimeout, engine::AppServices::kNeverSleep);
  second->get<Ads_Manager>().setEnabled(true);  // as the splash would enable it
  frames(2);
  EXPECT_FALSE(second.alive());
  EXPECT_EQ(Ads_Manager::liveInstance(), &first);
  EXPECT_EQ(requests(), 12u) << "the duplicate requested nothing";
  EXPECT_TRUE(first.SmallBannerOnceLoaded);
  EXPECT_EQ(e.findComponent("Ads_Manager"), &first);
}

// The object is made by hand because the fixture's start() would enable the manager at once. Five
// idle frames show that time alone does not start it, and one frame after enabling is enough for
// all 12 requests.
TEST_F(AdsLaunch, TheManagerStartsOnlyOnceEnabled) {
  network();
  obj = content::createAdsManagerObject(e, adstest::testSettings());
  frames(5);
  EXPECT_EQ(requests(), 0u);
  EXPECT_EQ(Ads_Manager::liveInstance(), &obj->get<Ads_Manager>()) << "created, though disabled";
  EXPECT_EQ(e.findComponent("Ads_Manager"), nullptr) << "a disabled manager is not found by class";
  obj->get<Ads_Manager>().setEnabled(true);
  frames(1);
  EXPECT_EQ(requests(), 12u);
}

// The table lists the expected requests in sending order, so index i stands for slot i + 1.
// Changing the order in which the manager sends them means reordering these rows and the fixture's
// viewOfSlot together.
TEST_F(AdsLaunch, OnlineStartRequestsTheTwelveSlotsInOrderEachBannerHidden) {
  Ads_Manager& mgr = start();
  EXPECT_TRUE(mgr.isAdInitialized);
  EXPECT_EQ(net->appId(), "app~ours");
  struct Row {
    bool banner;
    adsdk::AdSize size;
    adsdk::AdPosition at;
  } rows[] = {
      {true, adsdk::kStandardBanner, adsdk::AdPosition::TopLeft},       // 1
      {true, adsdk::kMediumRectangle, adsdk::AdPosition::BottomLeft},   // 2
      {true, adsdk::kMediumRectangle, adsdk::AdPosition::BottomRight},  // 3
      {true, adsdk::kMediumRectangle, adsdk::AdPosition::BottomRight},  // 4
      {true, adsdk::kStandardBanner, adsdk::AdPosition::BottomLeft},    // 5: "TL" by name only
      {true, adsdk::kMediumRectangle, adsdk::AdPosition::BottomLeft},   // 6
      {true, adsdk::kStandardBanner, adsdk::AdPosition::BottomLeft},    // 7
      {true, adsdk::kStandardBanner, adsdk::AdPosition::TopLeft},       // 8
      {true, adsdk::kStandardBanner, adsdk::AdPosition::TopRight},      // 9
      {true, adsdk::kStandardBanner, adsdk::AdPosition::TopRight},      // 10
      {false, {}, {}},                                                  // 11
      {false, {}, {}},                                                  // 12
  };
  // An assertion that stops the test, because the loop indexes requests 0 to 11 and would read
  // past the end of a shorter list.
  ASSERT_EQ(requests(), 12u);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i + 1));
    const adsdk::RequestRecord& r = net->requests()[static_cast<size_t>(i)];
    EXPECT_EQ(r.banner, rows[i].banner);
    if (r.banner) {
      EXPECT_EQ(r.unitId, "banner/ours");
      EXPECT_EQ(r.size, rows[i].size);
      EXPECT_EQ(r.position, rows[i].at);
      // The slot number selects a member pointer, which is applied to this manager. At i = 4 that
      // is slot 5, largebannerViewTL, expected as a standard banner at the bottom left.
      const auto& view = mgr.*viewOfSlot(i + 1);
      ASSERT_TRUE(view);
      EXPECT_EQ(r.target, view->id());
      EXPECT_FALSE(view->isShown()) << "hidden right after its load request";
    } else {
      EXPECT_EQ(r.unitId, "interstitial/ours");
    }
  }
  EXPECT_EQ(net->requests()[10].target, mgr.interstitial->id());
  EXPECT_EQ(net->requests()[11].target, mgr.interstitialLoadAd->id());
  // The next frame brings the load answers. Ten banner slots raise nine flags, since slots 2 and 3
  // share LargeBannerOnceLoaded.
  frames(1);
  EXPECT_TRUE(net->screen().visibleBanners().empty()) << "loaded, but nothing is shown yet";
  for (bool flag : {mgr.SmallBannerOnceLoaded, mgr.levelBannerOnceLaded, mgr.LargeBannerOnceLoaded,
                    mgr.LargeBannerOnceLoadedBottomRight, mgr.LargeTLOnceLoaded, mgr.LargebannerBLOnceLoaded,
                    mgr.SmallbannerBLOnceLoaded, mgr.SmallbannerTLOnceLoaded, mgr.SmallbannerTROnceLoaded})
    EXPECT_TRUE(flag);
  EXPECT_TRUE(mgr.interstitial->isLoaded());
  EXPECT_TRUE(mgr.interstitialLoadAd->isLoaded());
}

// Test mode swaps the unit ids and leaves the application id alone. Requests 0 to 9 are the
// banners, 10 and 11 the interstitials.
TEST_F(AdsLaunch, TestModeLoadsThePublicTestUnitsUnderOurApplicationId) {
  ads::AdsSettings s = adstest::testSettings();
  s.testMode = true;
  start(s);
  ASSERT_EQ(requests(), 12u);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(net->requests()[i].unitId, "banner/test") << "slot " << i + 1;
  EXPECT_EQ(net->requests()[10].unitId, "interstitial/test");
  EXPECT_EQ(net->requests()[11].unitId, "interstitial/test");
  EXPECT_EQ(net->appId(), "app~ours");
}

// With a network that fills nothing, no load can raise the flags again, so finding them down shows
// that the start cleared them. They are raised between creation and enabling, a gap the fixture's
// start() does not leave.
TEST_F(AdsLaunch, StartClearsTheLoadedFlagsTheSceneLeftSet) {
  network(adsdk::NetworkMode::NoFill);
  obj = content::createAdsManagerObject(e, adstest::testSettings());
  m = &obj->get<Ads_Manager>();
  m->LargeBannerOnceLoaded = true;
  m->SmallbannerTROnceLoaded = true;
  m->setEnabled(true);
  frames(3);
  EXPECT_FALSE(m->LargeBannerOnceLoaded);
  EXPECT_FALSE(m->SmallbannerTROnceLoaded);
}

TEST_F(AdsLaunch, OfflineStartRequestsNothingAndTheFirstShowOnlineStartsTheInitialisationShowingNothing) {
  network(adsdk::NetworkMode::Offline);
  Ads_Manager& mgr = start();
  EXPECT_FALSE(mgr.isAdInitialized);
  EXPECT_FALSE(mgr.smallbannerView);
  EXPECT_EQ(requests(), 0u);

  // Offline, neither shows nor queries start it.
  mgr.ShowSmallAdmobBannerTL();
  mgr.ShowInterstitial();
  EXPECT_FALSE(mgr.isInterstitialLoaded());
  EXPECT_FALSE(mgr.isInterstitialLoadedAd());
  mgr.HideSmallAdmobBannerTL();
  EXPECT_FALSE(mgr.isAdInitialized);
  EXPECT_EQ(requests(), 0u);
  // The line is logged when an initialised manager is asked, even if nothing can be shown, as the
  // no-fill test expects. Its absence here shows the offline call stopped earlier.
  EXPECT_FALSE(e.app().log.contains(Ads_Manager::kShowInterstitialLine));

  online();
  // This show is used up by the initialisation and is not remembered. The banner loads over the
  // next frames but stays hidden until the second call below.
  mgr.ShowSmallAdmobBannerTL();
  EXPECT_TRUE(mgr.isAdInitialized);
  EXPECT_EQ(requests(), 12u);
  frames(3);
  EXPECT_TRUE(mgr.SmallBannerOnceLoaded);
  EXPECT_EQ(Ads_Manager::viewState(mgr.smallbannerView), "hidden") << "nothing shows the slot by itself";
  mgr.ShowSmallAdmobBannerTL();
  EXPECT_EQ(Ads_Manager::viewState(mgr.smallbannerView), "visible");
  EXPECT_EQ(requests(), 12u) << "initialised at most once";
}

// The first call answers false although isAdInitialized is already true when it returns. A caller
// that acts on the answer therefore skips its action that once, and the second call answers true
// without new requests.
TEST_F(AdsLaunch, CheckInitializationAnswersFalseOnTheCallThatStartsIt) {
  network();
  offline();
  Ads_Manager& mgr = start();
  online();
  EXPECT_FALSE(mgr.CheckInitialization());
  EXPECT_TRUE(mgr.isAdInitialized);
  EXPECT_TRUE(mgr.CheckInitialization());
  EXPECT_EQ(requests(), 12u);
}

// The fixture's online() sets the local network value, so the carrier value is set directly here.
TEST_F(AdsLaunch, ReachabilityByCarrierDataCountsAsOnline) {
  network();
  e.app().reachability = engine::Reachability::ReachableViaCarrierData;
  Ads_Manager& mgr = start();
  EXPECT_TRUE(mgr.IsInternetConnection());
  EXPECT_TRUE(mgr.isAdInitialized);
}

// The initialised flag means that initialisation was attempted, not that it succeeded. The views
// and interstitials stay empty, so the operations called by name below must cope with missing
// references and must not trigger another attempt.
TEST_F(AdsLaunch, RefusedInitialisationRequestsNothingAndLeavesTheManagerInitialised) {
  network(adsdk::NetworkMode::InitFail);
  Ads_Manager& mgr = start();
  frames(2);
  EXPECT_TRUE(mgr.isAdInitialized);
  EXPECT_EQ(requests(), 0u);
  EXPECT_FALSE(mgr.smallbannerView);
  EXPECT_FALSE(mgr.interstitial);
  for (const char* op : {"ShowSmallAdmobBannerTL", "ShowLargeAdmobBannerBR", "HideLargeBannerBottomLeft",
                         "ShowBothSmallBannerTopLeft", "ShowInterstitial", "ShowInterstitialAds"})
    mgr.call(op);
  EXPECT_TRUE(net->screen().visibleBanners().empty());
  EXPECT_FALSE(net->screen().interstitialShowing());
  EXPECT_EQ(requests(), 0u) << "not tried again";
  // Asking an interstitial that was never created fails, and a failed asking answers true.
  EXPECT_TRUE(mgr.isInterstitialLoaded());
  EXPECT_TRUE(mgr.isInterstitialLoadedAd());
  // The connection is checked before the interstitial is asked, so going offline turns both
  // answers from true to false while the interstitial is still missing.
  offline();
  EXPECT_FALSE(mgr.isInterstitialLoaded());
  EXPECT_FALSE(mgr.isInterstitialLoadedAd());
}

// Comparing the reference shows the view was not replaced, and the unchanged count shows no second
// load was sent for it. One request is called directly and the other by name, covering both ways
// in.
TEST_F(AdsLaunch, ABannerRequestForAnExistingViewDoesNothing) {
  Ads_Manager& mgr = startLoaded();
  auto before = mgr.smallbannerView;
  mgr.RequestBanner();
  mgr.call("RequestLargeBannerRight");
  EXPECT_EQ(mgr.smallbannerView, before);
  EXPECT_EQ(requests(), 12u);
}

TEST_F(AdsLaunch, FailedLoadsLeaveTheFlagsDownAndNothingRetries) {
  Ads_Manager& mgr = startLoaded(adsdk::NetworkMode::NoFill);
  // At 60 frames a second this is about 3.3 seconds, leaving time for a delayed retry to show up
  // in the request count.
  frames(200);
  EXPECT_FALSE(mgr.SmallBannerOnceLoaded);
  EXPECT_FALSE(mgr.interstitial->isLoaded());
  EXPECT_EQ(requests(), 12u);
  mgr.ShowSmallAdmobBannerTL();
  mgr.ShowInterstitial();
  EXPECT_TRUE(net->screen().visibleBanners().empty());
  EXPECT_FALSE(net->screen().interstitialShowing());
  EXPECT_TRUE(e.app().log.contains(Ads_Manager::kShowInterstitialLine));
}

TEST_F(AdsLaunch, SlowAnswersLeaveTheSplashShowsTooEarly) {
  network(adsdk::NetworkMode::Slow);
  Ads_Manager& mgr = start();
  frames(6);  // the splash shows 0.1 s after enabling the manager
  for (const char* op : {"ShowSmallAdmobBannerTL", "ShowSmallAdmobBannerTR", "ShowLargeAdmobBannerBR",
                         "ShowLargeAdmobBannerBL", "HideLargeBannerBottomLeft"})
    mgr.call(op);
  // Another 2.5 seconds lets the slow answers arrive. The raised flag proves that the small banner
  // did load, so the empty screen means the early show was dropped rather than still waiting.
  frames(150);
  EXPECT_TRUE(mgr.SmallBannerOnceLoaded);
  EXPECT_TRUE(net->screen().visibleBanners().empty()) << "a slot not loaded in time is not shown later";
}

// After a destroy the field still holds the dead view, so a request takes the slot as filled and
// sends nothing, and a show cannot revive it. Clearing the field or the flag in the manager would
// change this behaviour.
TEST_F(AdsLaunch, DestroyKeepsTheReferenceAndTheFlagSoTheSlotNeverComesBack) {
  struct Case {
    const char* destroy;
    int slot;
    const char* request;
    const char* show;
    bool Ads_Manager::*flag;
  } cases[] = {
      {"DestroySmallBanner", 1, "RequestBanner", "ShowSmallAdmobBannerTL", &Ads_Manager::SmallBannerOnceLoaded},
      {"DestroyLargeBanner", 2, "RequestLargeBanner", "ShowLargeAdmobBannerBL", &Ads_Manager::LargeBannerOnceLoaded},
      {"DestroyLargeBannerRight", 3, "RequestLargeBannerRight", "ShowLargeAdmobBannerBR",
       &Ads_Manager::LargeBannerOnceLoaded},
  };
  Ads_Manager& mgr = startLoaded();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destroy);
    auto before = mgr.*viewOfSlot(c.slot);
    mgr.call(c.show);
    // Being visible first matters: the hidden state checked at the end must come from the destroy,
    // not from a banner that was not yet shown.
    ASSERT_EQ(Ads_Manager::viewState(before), "visible");
    mgr.call(c.destroy);
    EXPECT_EQ(mgr.*viewOfSlot(c.slot), before) << "the field keeps the destroyed view";
    EXPECT_TRUE(before->isDestroyed());
    EXPECT_TRUE(mgr.*c.flag);
    mgr.call(c.request);
    mgr.call(c.show);
    EXPECT_EQ(mgr.*viewOfSlot(c.slot), before);
    EXPECT_EQ(Ads_Manager::viewState(before), "hidden");
  }
  EXPECT_EQ(requests(), 12u);
  EXPECT_TRUE(net->screen().visibleBanners().empty());
}

// Starting offline leaves the view fields empty, so the three destroys meet missing references.
// The log is searched too, because a failed call could leave the field unchanged.
TEST_F(AdsLaunch, DestroyBeforeAnyRequestDoesNothing) {
  network();
  offline();
  Ads_Manager& mgr = start();
  mgr.DestroySmallBanner();
  mgr.DestroyLargeBanner();
  mgr.DestroyLargeBannerRight();
  EXPECT_FALSE(mgr.smallbannerView);
  EXPECT_FALSE(e.app().log.contains("fault"));
}
