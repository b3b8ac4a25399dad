// Handler lists: handlers come and go one by one, by who they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/banner_view.h"

// GCC 12 takes the std::string moved out of a braced Handler temporary for uninitialised (a false
// report of its optimiser, GCC bug 107138); handlers are written that way on purpose here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

// Handlers capture this, so a Recorder must outlive every raise that can reach them. Only the name
// is recorded, not the owner: handlers {1, "a"} and {2, "a"} both leave "a" in calls.
struct Recorder {
  std::vector<std::string> calls;
  adsdk::Handler handler(uint64_t owner, std::string name) {
    return {{owner, name}, [this, name](const adsdk::AdObject*, const adsdk::EventArgs&) { calls.push_back(name); }};
  }
};

}  // namespace

TEST(AdEvent, UnsubscribeRemovesOnlyTheHandlerWithThatOwnerAndName) {
  auto sender = adsdk::BannerView::create("u", adsdk::kStandardBanner, adsdk::AdPosition::TopLeft);
  Recorder r;
  adsdk::AdEvent ev;
  ev.subscribe(r.handler(1, "a"));
  ev.subscribe(r.handler(1, "b"));
  ev.subscribe(r.handler(2, "a"));
  EXPECT_TRUE(ev.unsubscribe({1, "a"}));
  // The pair is already gone, so a repeat removal reports false. The next line is refused too: "b"
  // is subscribed, but by owner 1, not 3.
  EXPECT_FALSE(ev.unsubscribe({1, "a"}));
  EXPECT_FALSE(ev.unsubscribe({3, "b"}));
  ev.raise(*sender, {});
  // The survivors run in subscription order: "b" of owner 1, then "a" of owner 2.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(ev.subscribed({1, "a"}));
  EXPECT_TRUE(ev.subscribed({2, "a"}));
  EXPECT_EQ(ev.size(), 2u);
}

TEST(AdEvent, ATwiceSubscribedHandlerRunsTwiceAndLeavesOneAtATime) {
  auto sender = adsdk::BannerView::create("u", adsdk::kStandardBanner, adsdk::AdPosition::TopLeft);
  Recorder r;
  adsdk::AdEvent ev;
  ev.subscribe(r.handler(1, "a"));
  ev.subscribe(r.handler(1, "a"));
  ev.raise(*sender, {});
  EXPECT_EQ(r.calls.size(), 2u);
  // Equal pairs are kept as separate entries and one call removes one of them, so the next raise
  // makes one call, not two.
  EXPECT_TRUE(ev.unsubscribe({1, "a"}));
  // Cleared so that the count below covers the second raise only.
  r.calls.clear();
  ev.raise(*sender, {});
  EXPECT_EQ(r.calls.size(), 1u);
}

TEST(AdEvent, AHandlerThatUnsubscribesOthersMidRaiseDoesNotShortenThisRaise) {
  auto sender = adsdk::BannerView::create("u", adsdk::kStandardBanner, adsdk::AdPosition::TopLeft);
  Recorder r;
  adsdk::AdEvent ev;
  // This handler removes a later one and then itself while the raise is still running. "later" is
  // still called in this raise, and the removals show afterwards as a size of 0. The raise
  // therefore must not depend on the live list staying unchanged, nor destroy the handler it is
  // running.
  ev.subscribe({{1, "remover"}, [&](const adsdk::AdObject* s, const adsdk::EventArgs&) {
                  EXPECT_EQ(s, sender.get());
                  r.calls.push_back("remover");
                  ev.unsubscribe({1, "later"});
                  ev.unsubscribe({1, "remover"});
                }});
  ev.subscribe(r.handler(1, "later"));
  ev.raise(*sender, {});
  EXPECT_EQ(r.calls, (std::vector<std::string>{"remover", "later"}));
  EXPECT_EQ(ev.size(), 0u);
}
