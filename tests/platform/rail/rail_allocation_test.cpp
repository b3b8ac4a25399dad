// The locomotive's fixed step allocates nothing: not when crossing pieces, junctions or buffer stops,
// not when backing. Counted with a replaced global operator new, switched on around the steps only.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "rail_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace railtest {
namespace {

using RailAllocation = RailWorld;

TEST_F(RailAllocation, LocomotiveFixedStepAllocatesNothing) {
  rail::TrackPen pen;
  auto& approach = rail::layStraight(e, pen, 150, "Approach");
  rail::TrackPen fork = pen;
  auto& straight = rail::layStraight(e, pen, 100, "Straight");
  auto& left = rail::layCurve(e, fork, 100, glm::radians(-30.f), "Left", {}, 1);
  auto& spur = rail::layStraight(e, fork, 40, "Spur");
  rail::connectJunction(approach, {&straight, &left});
  rail::connect(left, spur);
  straight.object().setActive(false);
  Train t = makeTrain({0, 0, 80}, 0, 5, 12);
  t.loco->engineOn = true;
  t.loco->maxSpeed = 80;
  t.loco->throttle = 1;
  frames(1);  // scene start: the snap may allocate, the steps after it may not
  ASSERT_TRUE(t.loco->onTrack());

  auto run = [&](int steps) {
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < steps; ++i) t.loco->onFixedUpdate(engine::Time::kFixedStep);
    g_counting = false;
    return g_allocations.load();
  };
  EXPECT_EQ(run(60 * 25), 0);  // over the junction onto the curve, up to the spur's end
  EXPECT_TRUE(t.loco->atBufferStop());
  EXPECT_EQ(t.loco->piece(), &spur);
  t.loco->throttle = -1;
  EXPECT_EQ(run(60 * 40), 0);  // backing through the junction to the approach's start
  EXPECT_EQ(t.loco->piece(), &approach);
  EXPECT_TRUE(t.loco->atBufferStop());
  t.body->isKinematic = true;
  EXPECT_EQ(run(60), 0);
}

}  // namespace
}  // namespace railtest
