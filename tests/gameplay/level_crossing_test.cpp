// The town's level crossing: barriers down while a train comes and until it has gone, and the road's
// cars held at their stop line meanwhile.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/level_crossing.h"
#include "platform/engine/engine.h"

namespace {

using engine::Vec3;

struct Crossing : ::testing::Test {
  engine::Engine e;
  engine::ObjectRef train = e.createObject("train");
  engine::ObjectRef road = e.createObject("crossing");
  gameplay::LevelCrossing* lc = nullptr;
  engine::ObjectRef car = e.createObject("car");

  void SetUp() override {
    // The line runs along +z through the origin; the road along x (the crossing's +z, turned).
    road->setRotation(engine::fromEuler({0, 90, 0}));
    lc = &road->add<gameplay::LevelCrossing>();
    lc->watch = train;
    lc->cars.push_back({car, -60, 1});
  }
  void seconds(double s) {
    for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) e.frame(1.0 / 60.0);
  }
  float carAt() const { return lc->cars[0].at; }
};

TEST_F(Crossing, ClosesForATrainComingAndOpensOnceItHasGone) {
  const struct {
    float z;  // where the train stands on the line, driving towards +z
    bool closed;
  } cases[] = {{-400, false}, {-150, true}, {-5, true}, {10, true}, {40, false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.z);
    train->setPosition({0, 0, c.z});
    seconds(0.1);
    EXPECT_EQ(lc->closed(), c.closed);
  }
}

TEST_F(Crossing, CarsWaitAtTheirLineWhileClosedAndDriveOnAfter) {
  train->setPosition({0, 0, -100});
  seconds(6);
  EXPECT_TRUE(lc->closed());
  EXPECT_NEAR(carAt(), -lc->stopLine, 0.05f);  // stopped short of the line, not on it
  const Vec3 held = car->position();
  seconds(2);
  EXPECT_EQ(car->position(), held);
  train->setPosition({0, 0, 60});  // gone by
  seconds(0.5);
  EXPECT_FALSE(lc->closed());
  seconds(4);               // the barriers go up, then the car goes
  EXPECT_GT(carAt(), 0.f);  // across the line
}

TEST_F(Crossing, ACarAlreadyPastItsLineClearsTheCrossing) {
  lc->cars[0].at = -5;  // on the crossing when the barriers start down
  train->setPosition({0, 0, -100});
  seconds(1);
  EXPECT_GT(carAt(), 5.f);
}

}  // namespace
