// Events raised on other threads reach their handlers on the main thread, each exactly once.
// Built with -fsanitize=thread in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/adsdk/ad_network.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial.h"
#include "platform/engine/engine.h"

// GCC 12 takes the std::string moved out of a braced Handler temporary for uninitialised (a false
// report of its optimiser, GCC bug 107138); handlers are written that way on purpose here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

TEST(AdEventHandover, FourThreadsRaiseAHundredThousandEventsEachHandledOnceOnTheMainThread) {
  constexpr int kThreads = 4;
  constexpr int kEvents = 100000;
  constexpr int kViews = 8;
  engine::Engine e;
  adsdk::AdNetwork net(e);
  const std::thread::id mainThread = std::this_thread::get_id();

  std::vector<int> handled(kEvents, 0);  // only the main thread touches it: TSan says so if not
  int offMain = 0;
  std::vector<std::shared_ptr<adsdk::BannerView>> views;
  std::vector<uint64_t> ids;
  for (int v = 0; v < kViews; ++v) {
    views.push_back(adsdk::BannerView::create("unit", adsdk::kStandardBanner, adsdk::AdPosition::TopLeft));
    ids.push_back(views.back()->id());
    views.back()->leftApplication.subscribe({{1, "count"}, [&](const adsdk::AdObject*, const adsdk::EventArgs& a) {
                                               if (std::this_thread::get_id() != mainThread) ++offMain;
                                               ++handled.at(a.serial);
                                             }});
  }

  std::atomic<int> finished{0};
  std::vector<std::thread> raisers;
  for (int t = 0; t < kThreads; ++t) {
    raisers.emplace_back([&, t] {
      const int per = kEvents / kThreads;
      for (int i = t * per; i < (t + 1) * per; ++i) {
        adsdk::EventArgs args;
        args.serial = static_cast<uint64_t>(i);
        net.raiseFromAnyThread(ids[static_cast<size_t>(i % kViews)], adsdk::EventKind::LeftApplication, args);
      }
      ++finished;
    });
  }
  // Frames run while the threads raise: the hand-over is exercised under contention.
  while (finished.load() < kThreads) e.frame(kFrame);
  for (auto& t : raisers) t.join();
  e.frame(kFrame);

  EXPECT_EQ(offMain, 0);
  int wrong = 0;
  for (int i = 0; i < kEvents; ++i) wrong += handled[static_cast<size_t>(i)] != 1;
  EXPECT_EQ(wrong, 0) << "events not handled exactly once";
  EXPECT_EQ(net.queuedEvents(), 0u);
}

TEST(AdEventHandover, TheWorkersAnswersAreHandledOnTheMainThreadOnTheNextFrame) {
  engine::Engine e;
  adsdk::AdNetwork net(e);
  const std::thread::id mainThread = std::this_thread::get_id();
  int loaded = 0;
  int offMain = 0;
  std::vector<std::shared_ptr<adsdk::Interstitial>> ads;
  for (int i = 0; i < 500; ++i) {
    ads.push_back(adsdk::Interstitial::create("unit"));
    ads.back()->loaded.subscribe({{1, "count"}, [&](const adsdk::AdObject*, const adsdk::EventArgs&) {
                                    if (std::this_thread::get_id() != mainThread) ++offMain;
                                    ++loaded;
                                  }});
    ads.back()->load({});
  }
  EXPECT_EQ(loaded, 0) << "a handler ran before the hand-over";
  e.frame(kFrame);
  EXPECT_EQ(loaded, 500);
  EXPECT_EQ(offMain, 0);
}

TEST(AdEventHandover, HandOverComesFirstInTheFrame) {
  engine::Engine e;
  adsdk::AdNetwork net(e);
  auto ad = adsdk::Interstitial::create("unit");
  std::vector<std::string> order;
  ad->loaded.subscribe(
      {{1, "mark"}, [&](const adsdk::AdObject*, const adsdk::EventArgs&) { order.push_back("loaded"); }});
  e.onStep = [&](const std::string& step) { order.push_back(step); };
  ad->load({});
  e.frame(kFrame);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "loaded");
  EXPECT_EQ(order[1], "platform events");
}
