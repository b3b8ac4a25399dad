// The show, hide, two-view and interstitial operations behind their guards, and the handlers.
#include <gtest/gtest.h>

#include <set>

#include "ads_fixture.h"
#include "platform/adsdk/screen.h"

using ads::Ads_Manager;
using adstest::AdsLaunch;
using adstest::viewOfSlot;

namespace {

using Flag = bool Ads_Manager::*;

// One row drives one operation: `op` goes through `m->call`, and `flag` is a pointer to member, so
// `m->*c.flag` sets the guard on whichever manager the running test has. `show` picks the starting
// state as well as the expected direction of change, and `slot` names the one view that may
// change.
struct SingleView {
  const char* op;
  bool show;
  Flag flag;
  int slot;
};

// The pairing of flag and slot is not one to one. Slots 2 and 3 share `LargeBannerOnceLoaded`,
// slot 4 has two hide operations, and slot 9 has a hide operation but no single show. The flag
// names do not follow the operation names either: `ShowSmallAdmobBannerBL` is guarded by
// `LargeTLOnceLoaded`.
const SingleView kSingleViews[] = {
    {"ShowSmallAdmobBannerTL", true, &Ads_Manager::SmallBannerOnceLoaded, 1},
    {"HideSmallAdmobBannerTL", false, &Ads_Manager::SmallBannerOnceLoaded, 1},
    {"ShowSmallAdmobBannerTR", true, &Ads_Manager::levelBannerOnceLaded, 10},
    {"HideSmallAdmobBannerTR", false, &Ads_Manager::levelBannerOnceLaded, 10},
    {"ShowLargeAdmobBannerBL", true, &Ads_Manager::LargeBannerOnceLoaded, 2},
    {"HideLargeAdmobBannerBL", false, &Ads_Manager::LargeBannerOnceLoaded, 2},
    {"ShowLargeAdmobBannerBR", true, &Ads_Manager::LargeBannerOnceLoaded, 3},
    {"HideLargeAdmobBannerBR", false, &Ads_Manager::LargeBannerOnceLoaded, 3},
    {"ShowLargeAdmobBannerBottomRight", true, &Ads_Manager::LargeBannerOnceLoadedBottomRight, 4},
    {"HideLargeAdmobBannerBottomRight", false, &Ads_Manager::LargeBannerOnceLoadedBottomRight, 4},
    {"HideLargeBannerBottomRightIfLoaded", false, &Ads_Manager::LargeBannerOnceLoadedBottomRight, 4},
    {"ShowSmallAdmobBannerBL", true, &Ads_Manager::LargeTLOnceLoaded, 5},
    {"HideSmallAdmobBannerBL", false, &Ads_Manager::LargeTLOnceLoaded, 5},
    {"ShowLargeBannerBottomLeft", true, &Ads_Manager::LargebannerBLOnceLoaded, 6},
    {"HideLargeBannerBottomLeft", false, &Ads_Manager::LargebannerBLOnceLoaded, 6},
    {"ShowSmallBannerBottomLeft", true, &Ads_Manager::SmallbannerBLOnceLoaded, 7},
    {"HideSmallBannerBottomLeft", false, &Ads_Manager::SmallbannerBLOnceLoaded, 7},
    {"ShowSmallBannerTopLeft", true, &Ads_Manager::SmallbannerTLOnceLoaded, 8},
    {"HideSmallBannerTopLeft", false, &Ads_Manager::SmallbannerTLOnceLoaded, 8},
    {"HideSmallBannerTopRight", false, &Ads_Manager::SmallbannerTROnceLoaded, 9},
};

// The helpers act on the views directly and so pass by the manager's flags and its online check.
// That lets a test set a known state first and then blame every difference on the operation it
// calls. The views must exist, so call these only after initialisation. The loops stop at 10
// because slots 11 and 12 are interstitials.
struct Placement : AdsLaunch {
  void hideAll() {
    for (int n = 1; n <= 10; ++n) (m->*viewOfSlot(n))->hide();
  }
  void showAll() {
    for (int n = 1; n <= 10; ++n) (m->*viewOfSlot(n))->show();
  }
  /// The slots whose view is shown (loaded or not).
  std::set<int> shownSlots() const {
    std::set<int> out;
    for (int n = 1; n <= 10; ++n)
      if ((m->*viewOfSlot(n))->isShown()) out.insert(n);
    return out;
  }
};

}  // namespace

// A show operation starts from ten hidden views and a hide operation from ten shown ones. From the
// opposite state a wrong view could be touched without leaving a trace.
TEST_F(Placement, EachSingleViewOperationActsOnItsOwnViewOnlyAndOnlyWhenItsFlagIsSet) {
  startLoaded();
  for (const SingleView& c : kSingleViews) {
    SCOPED_TRACE(c.op);
    if (c.show)
      hideAll();
    else
      showAll();
    // The flag is written by hand, so the row does not depend on what loading left in it. The same
    // operation then runs twice from the same state, and the flag is the only difference between
    // the two calls.
    m->*c.flag = false;
    m->call(c.op);
    EXPECT_EQ(shownSlots().size(), c.show ? 0u : 10u) << "its flag is down: nothing changes";
    m->*c.flag = true;
    m->call(c.op);
    // For a show, whatever is shown now is the change, since all views began hidden. For a hide,
    // the change is what is no longer shown: `HideLargeAdmobBannerBR` leaves nine of ten shown, so
    // `changed` becomes {3}.
    std::set<int> changed = c.show ? shownSlots() : std::set<int>{};
    if (!c.show)
      for (int n = 1; n <= 10; ++n)
        if (!(m->*viewOfSlot(n))->isShown()) changed.insert(n);
    EXPECT_EQ(changed, std::set<int>{c.slot});
  }
  // Ten banners and two interstitials were requested at launch. Showing and hiding must reuse
  // those views, so the count stays at 12 after all rows.
  EXPECT_EQ(requests(), 12u);
}

// Slots 2 and 3 set and read the same flag, so one of them loading opens the operations of both.
// With no fill, nothing loads by itself and the test decides which slot arrives.
TEST_F(Placement, ShowingSlotThreeOnSlotTwosFlagShowsAViewThatHasNotLoaded) {
  network(adsdk::NetworkMode::NoFill);
  start();
  raise(m->largebannerView, adsdk::EventKind::Loaded);  // only slot 2 arrives
  EXPECT_TRUE(m->LargeBannerOnceLoaded);
  EXPECT_FALSE(m->largebannerViewRight->isLoaded());
  m->ShowLargeAdmobBannerBR();
  // `isShown` reports what was asked of the view, while `viewState` also takes loading into
  // account. A view without an ad is therefore shown and "hidden" at the same time.
  EXPECT_TRUE(m->largebannerViewRight->isShown()) << "the guard passed on slot 2's flag";
  EXPECT_EQ(Ads_Manager::viewState(m->largebannerViewRight), "hidden") << "an empty view is not seen";
  m->HideLargeAdmobBannerBR();
  EXPECT_FALSE(m->largebannerViewRight->isShown());

  // And the other way round: slot 3 alone opens the operations of slot 2.
  hideAll();
  // Slot 2 has already raised the shared flag. Without this reset the check after slot 3's event
  // would pass even if that event did nothing.
  m->LargeBannerOnceLoaded = false;
  raise(m->largebannerViewRight, adsdk::EventKind::Loaded);
  EXPECT_TRUE(m->LargeBannerOnceLoaded);
  m->ShowLargeAdmobBannerBL();
  EXPECT_TRUE(m->largebannerView->isShown());
}

// Both large views subscribe the same handler keys, but the leaving handler unsubscribes from
// `largebannerView` whichever view raised the event. The checks therefore look at the same two
// keys on both views: gone from slot 2, still there on slot 3.
TEST_F(Placement, LeavingThroughSlotThreeDropsTheHandlersOfSlotTwosView) {
  startLoaded();
  const auto loaded = m->handlerKey("HandleLargeBannerAdLoaded");
  const auto leaving = m->handlerKey("HandleLargeBannerAdLeftApplication");
  raise(m->largebannerViewRight, adsdk::EventKind::LeftApplication);
  EXPECT_FALSE(m->largebannerView->loaded.subscribed(loaded));
  EXPECT_FALSE(m->largebannerView->leftApplication.subscribed(leaving));
  EXPECT_TRUE(m->largebannerViewRight->loaded.subscribed(loaded)) << "slot 3 keeps its subscriptions";
  EXPECT_TRUE(m->largebannerViewRight->leftApplication.subscribed(leaving));
  EXPECT_TRUE(m->LargeBannerOnceLoaded) << "the flag keeps its value";
}

// Slot 3 is left out of the table because its leaving event acts on slot 2's view, as the test
// before this one shows.
TEST_F(Placement, EveryOtherLeavingHandlerDropsItsOwnViewsHandlers) {
  startLoaded();
  struct Case {
    int slot;
    const char* loaded;
    const char* leaving;
  } cases[] = {
      {1, "HandleAdLoaded", "HandleAdLeftApplication"},
      {2, "HandleLargeBannerAdLoaded", "HandleLargeBannerAdLeftApplication"},
      {4, "HandleLargeBannerAdLoadedBottomRight", "HandleLargeBannerAdLeftApplicationBottomRight"},
      {5, "HandleLargeBannerAdLoadedTL", "HandleLargeBannerAdLeftApplicationTL"},
      {6, "HandleLargeBannerBottomLeftAdLoaded", "HandleLargeBannerBottomLeftAdLeftApplication"},
      {7, "HandleSmallBannerBottomLeftAdLoaded", "HandleSmallBannerBottomLeftLeftApplication"},
      {8, "HandleSmallBannerTopLeftAdLoaded", "HandleSmallBannerTopLeftAdLeftApplication"},
      {9, "HandleSmallBannerTopRightAdLoaded", "HandleSmallBannerTopRightAdLeftApplication"},
      {10, "HandleLargeBannerAdLoadedLevel", "HandleLargeBannerAdLeftApplicationLevel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    const auto& view = m->*viewOfSlot(c.slot);
    // The subscriptions are checked before the tap too. A misspelt handler name would otherwise
    // satisfy the final checks, since an unknown key is not subscribed either.
    ASSERT_TRUE(view->loaded.subscribed(m->handlerKey(c.loaded)));
    ASSERT_TRUE(view->leftApplication.subscribed(m->handlerKey(c.leaving)));
    // A tap on the banner, as the player would make it.
    view->show();
    // Exactly one visible banner is required because `tapBanner(0)` picks by position in the
    // visible list. The `hide` after the tap keeps this true for the next case.
    const auto seen = net->screen().visibleBanners();
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_TRUE(net->screen().tapBanner(0));
    // The tap's event reaches the handlers during a frame, so the subscriptions change only after
    // this one.
    frames(1);
    view->hide();
    EXPECT_FALSE(view->loaded.subscribed(m->handlerKey(c.loaded)));
    EXPECT_FALSE(view->leftApplication.subscribed(m->handlerKey(c.leaving)));
  }
}

// These operations come in two kinds. Where `secondOnlyIfFirstFalse` is set, the second view is a
// fallback; otherwise each view follows its own flag and both may appear.
TEST_F(Placement, TwoViewOperationsShowByTheirFlagsInOrder) {
  startLoaded();
  struct Case {
    const char* op;
    Flag first;
    int firstSlot;
    Flag second;
    int secondSlot;
    bool secondOnlyIfFirstFalse;
  } cases[] = {
      {"ShowBothLargeBannerBottomLeft", &Ads_Manager::LargebannerBLOnceLoaded, 6, &Ads_Manager::LargeBannerOnceLoaded,
       2, true},
      {"ShowLargeAdmobConditionalAds", &Ads_Manager::LargeBannerOnceLoadedBottomRight, 4,
       &Ads_Manager::LargeBannerOnceLoaded, 3, true},
      {"ShowBothSmallBannerBottomLeft", &Ads_Manager::SmallbannerBLOnceLoaded, 7, &Ads_Manager::LargeTLOnceLoaded, 5,
       false},
      {"ShowBothSmallBannerTopLeft", &Ads_Manager::SmallbannerTLOnceLoaded, 8, &Ads_Manager::SmallBannerOnceLoaded, 1,
       false},
      {"ShowBothSmallBannerTopRight", &Ads_Manager::SmallbannerTROnceLoaded, 9, &Ads_Manager::levelBannerOnceLaded, 10,
       false},
  };
  for (const Case& c : cases) {
    for (int bits = 0; bits < 4; ++bits) {
      // Counting `bits` from 0 to 3 gives all four flag pairs: 1 raises only the first, 2 only the
      // second, 3 both.
      const bool f1 = bits & 1, f2 = bits & 2;
      SCOPED_TRACE(std::string(c.op) + " first=" + std::to_string(f1) + " second=" + std::to_string(f2));
      hideAll();
      m->*c.first = f1;
      m->*c.second = f2;
      m->call(c.op);
      std::set<int> want;
      if (f1) want.insert(c.firstSlot);
      // With both flags up, `ShowBothLargeBannerBottomLeft` is expected to show {6}, because slot
      // 2 is only its fallback, while `ShowBothSmallBannerBottomLeft` is expected to show {5, 7}.
      if (f2 && !(f1 && c.secondOnlyIfFirstFalse)) want.insert(c.secondSlot);
      EXPECT_EQ(shownSlots(), want);
    }
  }
}

// Everything is loaded before the connection goes, so the load flags are up and being offline is
// the one thing that can stop a show.
TEST_F(Placement, ShowOperationsDoNothingOfflineWhileHideOperationsStillHide) {
  startLoaded();
  offline();
  for (const SingleView& c : kSingleViews) {
    SCOPED_TRACE(c.op);
    if (c.show) {
      hideAll();
      m->call(c.op);
      EXPECT_TRUE(shownSlots().empty());
    } else {
      showAll();
      m->call(c.op);
      // Hiding must work offline, or a banner already on screen could not be removed once the
      // connection drops.
      EXPECT_EQ(shownSlots().count(c.slot), 0u);
    }
  }
  hideAll();
  for (const char* op : {"ShowBothLargeBannerBottomLeft", "ShowLargeAdmobConditionalAds",
                         "ShowBothSmallBannerBottomLeft", "ShowBothSmallBannerTopLeft", "ShowBothSmallBannerTopRight",
                         "ShowInterstitial", "ShowInterstitialLoadAd", "ShowInterstitialAds"})
    m->call(op);
  EXPECT_TRUE(shownSlots().empty());
  EXPECT_FALSE(net->screen().interstitialShowing());
  // The interstitials did load before going offline, so these queries answer for being online as
  // well as for being loaded.
  EXPECT_FALSE(m->isInterstitialLoaded());
  EXPECT_FALSE(m->isInterstitialLoadedAd());
}

// The operations run in the order of the game's moments without resetting the views between them,
// so each expectation builds on the state left by the previous group.
TEST_F(Placement, TheSplashAndMenuMomentsShowWhatThePlayerShouldSee) {
  startLoaded();
  // This reads the banners the screen really displays, not the views' shown state. It is a
  // multiset so that two banners of equal height in one corner count as two and a doubled banner
  // is noticed.
  auto corners = [&] {
    std::multiset<std::pair<int, int>> out;  // (corner, height)
    for (const auto& b : net->screen().visibleBanners()) out.insert({static_cast<int>(b.position), b.size.height});
    return out;
  };
  using P = adsdk::AdPosition;
  for (const char* op : {"ShowSmallAdmobBannerTL", "ShowSmallAdmobBannerTR", "ShowLargeAdmobBannerBR",
                         "ShowLargeAdmobBannerBL", "HideLargeBannerBottomLeft"})
    m->call(op);
  // `HideLargeBannerBottomLeft` hides slot 6, not the slot 2 view just shown in the same corner,
  // so the 250-high banner at the bottom left stays.
  EXPECT_EQ(corners(),
            (std::multiset<std::pair<int, int>>{
                {int(P::TopLeft), 50}, {int(P::TopRight), 50}, {int(P::BottomRight), 250}, {int(P::BottomLeft), 250}}));
  for (const char* op : {"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded",
                         "HideLargeAdmobBannerBottomRight", "HideLargeAdmobBannerBL", "HideLargeBannerBottomLeft"})
    m->call(op);
  EXPECT_EQ(corners(), (std::multiset<std::pair<int, int>>{{int(P::TopLeft), 50}, {int(P::TopRight), 50}}));
  for (const char* op : {"HideSmallAdmobBannerTL", "HideSmallBannerBottomLeft", "HideSmallAdmobBannerTR",
                         "HideSmallBannerTopRight", "ShowSmallBannerTopLeft", "ShowSmallAdmobBannerTR"})
    m->call(op);
  // The top left corner changes from slot 1 to slot 8, while slot 10 is hidden and shown again
  // within the group. The corners alone could not tell slot 1 from slot 8, so the slots are
  // compared.
  EXPECT_EQ(shownSlots(), (std::set<int>{8, 10}));
  for (const char* op : {"ShowLargeAdmobBannerBottomRight", "ShowSmallAdmobBannerBL", "ShowInterstitial"}) m->call(op);
  // Slots 4 and 5 join the two from before. An interstitial covering the screen does not change
  // the shown state of the banners.
  EXPECT_EQ(shownSlots(), (std::set<int>{4, 5, 8, 10}));
  EXPECT_TRUE(m->interstitial->isShowing());
}

// ---- Interstitials ----

TEST_F(Placement, AClosedInterstitialIsReplacedAtOnceByANewOneThatLoads) {
  startLoaded();
  // The weak pointer watches the old interstitial without keeping it alive; a shared copy here
  // would make the `expired` check below fail. The id is kept separately because it must be
  // compared after that object is gone.
  std::weak_ptr<adsdk::Interstitial> shown = m->interstitial;
  const uint64_t shownId = m->interstitial->id();
  m->ShowInterstitial();
  EXPECT_TRUE(e.app().log.contains(Ads_Manager::kShowInterstitialLine));
  ASSERT_TRUE(net->screen().interstitialShowing());
  EXPECT_EQ(net->screen().interstitialsShown(), 1);
  frames(30);
  EXPECT_TRUE(net->screen().interstitialShowing()) << "it stays until closed";
  EXPECT_EQ(m->interstitial->id(), shownId);

  net->screen().closeInterstitial();
  frames(1);  // the closed event: the handler requests the slot again
  ASSERT_TRUE(m->interstitial);
  EXPECT_NE(m->interstitial->id(), shownId);
  EXPECT_FALSE(m->interstitial->isLoaded()) << "the new one is loading";
  EXPECT_TRUE(shown.expired()) << "the closed one is dropped";
  // This is the 12 requests of the launch plus one for the replacement.
  EXPECT_EQ(requests(), 13u);
  EXPECT_EQ(net->requests().back().unitId, "interstitial/ours");
  // The replacement takes two frames in all: the first delivers the close and makes the request,
  // the second delivers the load.
  frames(1);
  EXPECT_TRUE(m->interstitial->isLoaded());
  m->ShowInterstitial();
  EXPECT_EQ(net->screen().interstitialsShown(), 2);

  // Slot 12 the same way.
  net->screen().closeInterstitial();
  frames(2);
  // Slot 12 has not been shown yet, so this is still the id from the launch. Its own close handler
  // must replace it without help from slot 11's.
  const uint64_t before = m->interstitialLoadAd->id();
  m->ShowInterstitialLoadAd();
  EXPECT_TRUE(e.app().log.contains(Ads_Manager::kShowInterstitialLoadAdLine));
  net->screen().closeInterstitial();
  frames(1);
  EXPECT_NE(m->interstitialLoadAd->id(), before);
}

// The log line is written before the loaded check, so finding it in a log proves that the call was
// made, not that an interstitial appeared.
TEST_F(Placement, ShowInterstitialWhileNotLoadedLogsAndShowsNothing) {
  network(adsdk::NetworkMode::NoFill);
  start();
  frames(2);
  m->ShowInterstitial();
  EXPECT_TRUE(e.app().log.contains(Ads_Manager::kShowInterstitialLine));
  EXPECT_FALSE(net->screen().interstitialShowing());
}

TEST_F(Placement, ShowInterstitialAdsPrefersSlotTwelve) {
  struct Case {
    bool loaded11, loaded12;
    int shows;  // 0: none
  } cases[] = {{true, true, 12}, {true, false, 11}, {false, true, 12}, {false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loaded11) + "/" + std::to_string(c.loaded12));
    engine::Engine fresh;  // a launch per case
    adsdk::AdNetwork n(fresh, adsdk::NetworkMode::NoFill);
    engine::ObjectRef o = content::createAdsManagerObject(fresh, adstest::testSettings());
    Ads_Manager& mgr = o->get<Ads_Manager>();
    // The first frame after enabling makes the requests. Only then do the two interstitials exist
    // with ids that events can be raised for.
    mgr.setEnabled(true);
    fresh.frame(adstest::kFrame);
    // Raising only queues the event; the following frame delivers it. Calling
    // `ShowInterstitialAds` before that frame would find nothing loaded in any case.
    if (c.loaded11) n.raiseFromAnyThread(mgr.interstitial->id(), adsdk::EventKind::Loaded);
    if (c.loaded12) n.raiseFromAnyThread(mgr.interstitialLoadAd->id(), adsdk::EventKind::Loaded);
    fresh.frame(adstest::kFrame);
    mgr.ShowInterstitialAds();
    // With `shows` at 0 both comparisons expect false, so one pair of checks covers all four
    // cases.
    EXPECT_EQ(mgr.interstitial->isShowing(), c.shows == 11);
    EXPECT_EQ(mgr.interstitialLoadAd->isShowing(), c.shows == 12);
    // This operation does not write the line of `ShowInterstitial`, even when it falls back to the
    // same slot 11.
    EXPECT_FALSE(fresh.app().log.contains(Ads_Manager::kShowInterstitialLine));
  }
}

// Only one slot is loaded, since with both loaded the two answers would agree and hide the
// crossing. Before `ShowInterstitial`, which shows slot 11, the matching query is
// `isInterstitialLoadedAd`.
TEST_F(Placement, TheQueriesAskTheOtherSlotThanTheirNamesSuggest) {
  network(adsdk::NetworkMode::NoFill);
  start();
  raise(m->interstitial, adsdk::EventKind::Loaded);  // slot 11 only
  EXPECT_FALSE(m->isInterstitialLoaded()) << "asks slot 12";
  EXPECT_TRUE(m->isInterstitialLoadedAd()) << "asks slot 11";
}

TEST_F(Placement, QueriesBeforeInitialisationStartItAndAnswerFalse) {
  network();
  // Starting offline holds initialisation back, which leaves the first query made online to start
  // it. That query answers false because the ads requested by it load only in the next frame.
  offline();
  start();
  online();
  EXPECT_FALSE(m->isInterstitialLoaded());
  EXPECT_TRUE(m->isAdInitialized);
  frames(1);
  EXPECT_TRUE(m->isInterstitialLoaded());
}

// Leaving removes the closed handler along with the other two, and the closed handler is the one
// that requests a replacement. After a tap, slot 11 therefore keeps its used interstitial.
TEST_F(Placement, LeavingThroughAnInterstitialDropsItsThreeHandlersSoClosingRequestsNothing) {
  startLoaded();
  m->ShowInterstitial();
  net->screen().tapInterstitial();
  frames(1);
  // Each name is looked up in all three events, so the loop needs no table of which handler
  // belongs to which event.
  for (const char* h : {"HandleInterstitialLoaded", "HandleInterstitialClosed", "HandleInterstitialLeftApplication"})
    EXPECT_EQ(m->interstitial->loaded.subscribed(m->handlerKey(h)) ||
                  m->interstitial->closed.subscribed(m->handlerKey(h)) ||
                  m->interstitial->leftApplication.subscribed(m->handlerKey(h)),
              false)
        << h;
  const uint64_t shownId = m->interstitial->id();
  net->screen().closeInterstitial();
  frames(2);
  EXPECT_EQ(m->interstitial->id(), shownId) << "nobody listened for the close";
  EXPECT_EQ(requests(), 12u);
  // Slot 12 has handlers of its own, so leaving through slot 11 must not touch them.
  EXPECT_TRUE(m->interstitialLoadAd->closed.subscribed(m->handlerKey("HandleInterstitialClosedAd")));
}

TEST_F(Placement, ViewFieldsAreReadableByNameForScenarios) {
  network();
  offline();
  start();
  const auto& fields = m->info().fields;
  // A field that already holds text is returned as it is; other kinds go through `describe`, which
  // turns a flag into "true".
  auto read = [&](const char* name) {
    engine::Value v = fields.at(name).value(*m);
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : engine::describe(v);
  };
  EXPECT_EQ(read("smallbannerView"), "none");
  EXPECT_EQ(read("interstitial"), "none");
  online();
  // This first call starts initialisation and is not remembered as a wish to show. After the views
  // load, the banner is still "hidden", and it takes the second call to make it "visible".
  m->ShowSmallAdmobBannerTL();
  frames(1);
  EXPECT_EQ(read("smallbannerView"), "hidden");
  m->ShowSmallAdmobBannerTL();
  EXPECT_EQ(read("smallbannerView"), "visible");
  EXPECT_EQ(read("interstitial"), "loaded");
  m->ShowInterstitial();
  EXPECT_EQ(read("interstitial"), "showing");
  EXPECT_EQ(read("SmallBannerOnceLoaded"), "true");
  // The field name ends in TL, yet the position it holds is the bottom left.
  EXPECT_EQ(read("bannerLargePositionTL"), "bottom-left");
}
