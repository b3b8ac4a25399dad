// Determinism: the same scripted run gives the same positions bit for bit; a changed input does not.
#include <gtest/gtest.h>

#include <cstring>

#include "rail_fixture.h"

namespace railtest {
namespace {

// Folds the raw bytes of positions, rotations and speeds into one 64-bit value, so that two whole
// runs can be compared with a single number. scriptedRun builds its own engine, track and train on
// each call, steps them through a fixed script and adds the state after every step. The tests then
// require equal hashes for equal arguments and different ones when the lever or the throttle
// changes.
struct Hash {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void add(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void add(const Vec3& v) { add(&v, sizeof v); }
  void add(const engine::Quat& q) { add(&q, sizeof q); }
};

/// Drives a train over a junction network with a fixed script; `junctionStep` is when the lever flips.
uint64_t scriptedRun(int junctionStep, float cruiseThrottle = 0.8f) {
  engine::Engine e;
  rail::TrackPen pen;
  auto& approach = rail::layStraight(e, pen, 400, "Approach");
  rail::TrackPen fork = pen;
  auto& straight = rail::layStraight(e, pen, 600, "Straight");
  auto& left = rail::layCurve(e, fork, 250, glm::radians(-35.f), "Left");
  auto& leftRun = rail::layCurve(e, fork, 400, glm::radians(35.f), "LeftRun");
  rail::connectJunction(approach, {&straight, &left});
  rail::connect(left, leftRun);
  // The run starts with only the straight branch active; the lever step below swaps the two.
  left.object().setActive(false);

  ObjectRef root = e.createObject("Loco");
  root->setPosition({0.5f, 0, 120});
  root->add<engine::RigidBody>();
  auto& loco = root->add<rail::Locomotive>();
  std::vector<ObjectRef> cars;
  for (int i = 0; i < 4; ++i) {
    cars.push_back(e.createObject("Car", root));
    auto& c = cars.back()->add<rail::RailCar>();
    c.locomotive = loco;
    // The cars sit 14.5, 29, 43.5 and 58 behind the locomotive.
    c.spacing = 14.5f * static_cast<float>(i + 1);
  }
  Hash hash;
  for (int step = 0; step < 4000; ++step) {
    if (step == 10) {
      loco.engineOn = true;
      loco.maxSpeed = 70;
      loco.throttle = cruiseThrottle;
    }
    // Steps count from 0, so a junctionStep of -1 never matches and the lever stays as it was.
    // Both branches change between two frames, so no step sees them both off.
    if (step == junctionStep) {
      straight.object().setActive(false);
      left.object().setActive(true);
    }
    if (step == 1400) loco.throttle = 0.3f;
    if (step == 1900) loco.throttle = -0.6f;
    if (step == 2900) loco.brakes = true;
    if (step == 3200) {
      loco.brakes = false;
      loco.throttle = 1;
    }
    e.frame(engine::Time::kFixedStep);
    // Hashed on every step, not just at the end, so runs that part and later meet again still
    // differ.
    hash.add(root->position());
    hash.add(root->rotation());
    for (ObjectRef c : cars) {
      hash.add(c->position());
      hash.add(c->rotation());
    }
    // The speed goes into a local because add needs the address of its bytes.
    const float v = loco.speedKmh();
    hash.add(&v, sizeof v);
  }
  return hash.h;
}

// Repeated within one process, so state left behind by an earlier run would show up as well.
TEST(RailDeterminism, SameScriptSamePositionsBitForBit) {
  const uint64_t first = scriptedRun(600);
  EXPECT_EQ(scriptedRun(600), first);
  EXPECT_EQ(scriptedRun(600), first);
}

// Guards the test above, which would also pass if the hash ignored its input.
TEST(RailDeterminism, TheHashSeesADifferentRouteOrThrottle) {
  const uint64_t base = scriptedRun(600);
  EXPECT_NE(scriptedRun(-1), base);          // the lever never thrown: the straight route
  EXPECT_NE(scriptedRun(600, 0.81f), base);  // a hair more throttle
}

}  // namespace
}  // namespace railtest
