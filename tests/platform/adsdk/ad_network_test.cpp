// The simulated network: when each mode answers a load, and what the launch sees of it.
#include "platform/adsdk/ad_network.h"

#include <gtest/gtest.h>

#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial.h"
#include "platform/engine/engine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Tally of the answers one ad object hears. lastFailure is written only on a failure, so it stays
// empty after a successful load, which is what the loading rows of the mode table expect.
struct Counts {
  int loaded = 0;
  int failed = 0;
  std::string lastFailure;
};

// Builds the handler for one outcome; the flag picks both its name and the counter it raises. It
// holds c by reference, so the Counts must outlive the subscription; the test declares it before
// the view for that reason.
adsdk::Handler counting(Counts& c, bool loaded) {
  return {{1, loaded ? "loaded" : "failed"}, [&c, loaded](const adsdk::AdObject*, const adsdk::EventArgs& a) {
            if (loaded) {
              ++c.loaded;
            } else {
              ++c.failed;
              c.lastFailure = a.message;
            }
          }};
}

}  // namespace

TEST(AdNetworkModes, NamesParseAndUnknownNamesAreRefused) {
  // Names match exactly, including case: "fill" parses and "Fill" does not. Rows with a mode are
  // also turned back into their name, so parsing and naming cannot drift apart.
  struct Case {
    const char* name;
    std::optional<adsdk::NetworkMode> mode;
  } cases[] = {
      {"fill", adsdk::NetworkMode::Fill},
      {"slow", adsdk::NetworkMode::Slow},
      {"nofill", adsdk::NetworkMode::NoFill},
      {"initfail", adsdk::NetworkMode::InitFail},
      {"offline", adsdk::NetworkMode::Offline},
      {"Fill", std::nullopt},
      {"", std::nullopt},
      {"fast", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adsdk::parseNetworkMode(c.name), c.mode) << c.name;
    if (c.mode) {
      EXPECT_EQ(adsdk::modeName(*c.mode), c.name);
    }
  }
  // Unlike parseNetworkMode, which returns nullopt, this call throws. The message has to quote the
  // refused word and list the accepted names in this order, so a new mode means changing this text
  // as well.
  try {
    adsdk::networkMode("fast");
    FAIL() << "an unknown mode was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("'fast'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("fill, slow, nofill, initfail, offline"), std::string::npos) << e.what();
  }
}

// For each mode: the frame (counted from the request) on which the banner's answer arrives.
TEST(AdNetworkModes, EachModeAnswersALoadWhenItShould) {
  struct Case {
    adsdk::NetworkMode mode;
    bool loads;
    // Frames last 1/60 s, so 120 stands for a latency of two seconds and 1 for an answer in the
    // very next frame.
    int answerFrame;  // first frame whose hand-over brings the answer
    const char* failure;
  } cases[] = {
      {adsdk::NetworkMode::Fill, true, 1, ""},
      {adsdk::NetworkMode::Slow, true, 120, ""},
      {adsdk::NetworkMode::NoFill, false, 1, "no fill"},
      {adsdk::NetworkMode::InitFail, true, 1, ""},
      {adsdk::NetworkMode::Offline, false, 1, "network unreachable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(adsdk::modeName(c.mode)));
    engine::Engine e;
    adsdk::AdNetwork net(e, c.mode);
    e.frame(kFrame);  // the request is made mid-launch, not at time 0
    Counts counts;
    auto view = adsdk::BannerView::create("unit", adsdk::kStandardBanner, adsdk::AdPosition::TopLeft);
    // Both outcomes are subscribed before load(), so a wrong answer is counted too, and not just a
    // missing one.
    view->loaded.subscribe(counting(counts, true));
    view->failedToLoad.subscribe(counting(counts, false));
    view->load({});
    // Stops one frame short of the answer: 119 frames for Slow, none for the other modes. With
    // none, the check below shows that load() itself calls no handler.
    for (int f = 1; f < c.answerFrame; ++f) e.frame(kFrame);
    EXPECT_EQ(counts.loaded + counts.failed, 0) << "answered too early";
    e.frame(kFrame);
    EXPECT_EQ(counts.loaded, c.loads ? 1 : 0);
    EXPECT_EQ(counts.failed, c.loads ? 0 : 1);
    EXPECT_EQ(counts.lastFailure, c.failure);
    EXPECT_EQ(view->isLoaded(), c.loads);
    // Another 200 frames are about 3.3 s, longer than Slow's two seconds, so a repeated answer
    // would have time to arrive.
    for (int f = 0; f < 200; ++f) e.frame(kFrame);
    EXPECT_EQ(counts.loaded + counts.failed, 1) << "answered more than once";
  }
}

TEST(AdNetworkModes, SlowLatencyCountsRealTimeNotGameTime) {
  engine::Engine e;
  adsdk::AdNetwork net(e, adsdk::NetworkMode::Slow);
  // With the scale at 0 game time stands still, so a latency measured in it would never run out.
  // After 119 frames about 1.98 s of real time have passed and the ad is not loaded; the 120th
  // frame completes the two seconds.
  e.time().scale = 0;  // the game is paused; the network is not
  auto ad = adsdk::Interstitial::create("unit");
  ad->load({});
  for (int f = 0; f < 119; ++f) e.frame(kFrame);
  EXPECT_FALSE(ad->isLoaded());
  e.frame(kFrame);
  EXPECT_TRUE(ad->isLoaded());
}

TEST(AdNetworkModes, OfflineMakesTheLaunchUnreachableAndLoadsAfterTheNetworkReturns) {
  engine::Engine e;
  adsdk::AdNetwork net(e, adsdk::NetworkMode::Offline);
  EXPECT_EQ(e.app().reachability, engine::Reachability::NotReachable);
  // The mode remains Offline, yet the load succeeds once reachability is changed. Offline
  // therefore acts through the application's reachability, which the network sets when it is
  // constructed, and does not refuse loads for good.
  e.app().reachability = engine::Reachability::ReachableViaCarrierData;
  auto ad = adsdk::Interstitial::create("unit");
  ad->load({});
  e.frame(kFrame);
  EXPECT_TRUE(ad->isLoaded());
}

TEST(AdNetworkModes, OtherModesLeaveReachabilityAlone) {
  engine::Engine e;
  // Set before the network is constructed, so a constructor that overwrote it would be caught.
  e.app().reachability = engine::Reachability::ReachableViaCarrierData;
  adsdk::AdNetwork net(e, adsdk::NetworkMode::NoFill);
  EXPECT_EQ(e.app().reachability, engine::Reachability::ReachableViaCarrierData);
}

TEST(AdNetworkInitialise, InitFailRefusesAndOtherModesRecordTheAppId) {
  engine::Engine e;
  {
    // The inner scope destroys the refusing network before the next one is built on the same
    // engine. initialize() is not told which network to use, so just one is alive at a time. A
    // refused call must also leave initialised() false.
    adsdk::AdNetwork net(e, adsdk::NetworkMode::InitFail);
    EXPECT_THROW(adsdk::initialize("app~1"), adsdk::SdkError);
    EXPECT_FALSE(net.initialised());
  }
  adsdk::AdNetwork net(e, adsdk::NetworkMode::Fill);
  adsdk::initialize("app~1");
  EXPECT_TRUE(net.initialised());
  EXPECT_EQ(net.appId(), "app~1");
}

TEST(AdNetworkInitialise, WithoutANetworkInitialiseFailsAndNothingLoads) {
  engine::Engine e;
  // A precondition: a network still registered from an earlier test would make the checks below
  // meaningless.
  ASSERT_EQ(adsdk::AdNetwork::current(), nullptr);
  EXPECT_THROW(adsdk::initialize("app"), adsdk::SdkError);
  auto view = adsdk::BannerView::create("unit", adsdk::kStandardBanner, adsdk::AdPosition::TopLeft);
  // Without a network, initialize() throws but load() does not; the view simply never becomes
  // loaded.
  view->load({});
  for (int f = 0; f < 5; ++f) e.frame(kFrame);
  EXPECT_FALSE(view->isLoaded());
  EXPECT_EQ(adsdk::screen(), nullptr);
}

TEST(AdNetwork, RecordsEveryLoadInOrderWithItsPlaceAndSize) {
  engine::Engine e;
  adsdk::AdNetwork net(e);
  auto a = adsdk::BannerView::create("b1", adsdk::kMediumRectangle, adsdk::AdPosition::BottomRight);
  auto b = adsdk::Interstitial::create("i1");
  a->load({});
  b->load({});
  // No frame has run yet, so requests are recorded by load() itself and not when the answer is
  // handed over.
  ASSERT_EQ(net.requests().size(), 2u);
  EXPECT_TRUE(net.requests()[0].banner);
  EXPECT_EQ(net.requests()[0].unitId, "b1");
  EXPECT_EQ(net.requests()[0].size, adsdk::kMediumRectangle);
  EXPECT_EQ(net.requests()[0].position, adsdk::AdPosition::BottomRight);
  // A request identifies its ad object by id; unit ids need not be unique, as other tests give
  // many objects the same one.
  EXPECT_EQ(net.requests()[0].target, a->id());
  EXPECT_FALSE(net.requests()[1].banner);
  EXPECT_EQ(net.requests()[1].target, b->id());
}

TEST(AdNetwork, ADroppedObjectHearsNothingAndTheFrameGoesOn) {
  engine::Engine e;
  adsdk::AdNetwork net(e);
  auto view = adsdk::BannerView::create("unit", adsdk::kStandardBanner, adsdk::AdPosition::TopLeft);
  view->load({});
  // Dropped between the request and its answer. The queue must still drain, with the undeliverable
  // answer discarded and no fault logged.
  view.reset();
  e.frame(kFrame);
  EXPECT_EQ(net.queuedEvents(), 0u);
  EXPECT_FALSE(e.app().log.contains("fault"));
}

TEST(AdNetwork, AFailingHandlerIsLoggedAndTheOtherHandlersStillRun) {
  engine::Engine e;
  adsdk::AdNetwork net(e);
  auto view = adsdk::BannerView::create("unit", adsdk::kStandardBanner, adsdk::AdPosition::TopLeft);
  int after = 0;
  // The throwing handler is subscribed first on purpose: if its exception ended the raise, the
  // counting handler after it would not run. The log line carries the handler's name and then the
  // message, which is how a failure is traced to its subscriber.
  view->loaded.subscribe({{1, "throws"}, [](const adsdk::AdObject*, const adsdk::EventArgs&) {
                            throw engine::EngineFault("missing reference");
                          }});
  view->loaded.subscribe({{1, "counts"}, [&](const adsdk::AdObject*, const adsdk::EventArgs&) { ++after; }});
  view->load({});
  e.frame(kFrame);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(e.app().log.contains("throws: missing reference"));
}
