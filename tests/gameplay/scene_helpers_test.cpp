// The scene's small helpers: the goods train's timetable, a junction shown with its level, and the
// driving camera stepping aside for the finish orbit.
#include <gtest/gtest.h>

#include "gameplay/companions.h"
#include "gameplay/crossing_train.h"
#include "gameplay/follow_camera.h"
#include "platform/engine/engine.h"

namespace {

using engine::Vec3;

// Each test builds its few objects in a new engine, wires a component's references by hand, steps
// frames of a sixtieth of a second and reads back a phase, a position or an active flag. Time
// moves only when a test steps it, so the checks can sit just before and just after the moment
// when something should change.
struct Helpers : ::testing::Test {
  engine::Engine e;
  // Adding 0.5 rounds to the nearest whole frame; plain truncation could drop one when the product
  // lands just under an integer.
  void seconds(double s) {
    for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) e.frame(1.0 / 60.0);
  }
};

TEST_F(Helpers, GoodsTrainLeavesOnlyAfterTheTrainCameNearAndTheDelayRanOut) {
  engine::ObjectRef train = e.createObject("train");
  train->setPosition({0, 0, -500});
  engine::ObjectRef goods = e.createObject("goods");
  auto& g = goods->add<gameplay::CrossingTrain>();
  g.watch = train;
  g.crossing = {0, 0, 0};
  g.triggerDistance = 100;
  g.delay = 5;
  g.speed = 10;
  g.from = {0, 0, 0};
  g.to = {30, 0, 0};
  seconds(10);
  EXPECT_EQ(g.phase(), gameplay::CrossingTrain::Phase::Standing);  // the train is still far away
  // 99 from the crossing is just inside the trigger distance of 100. The delay counts from here,
  // not from the ten seconds already spent, so after 4.9 s the goods train is still waiting.
  train->setPosition({0, 0, -99});
  seconds(4.9);
  EXPECT_EQ(g.phase(), gameplay::CrossingTrain::Phase::Waiting);
  EXPECT_EQ(goods->position(), Vec3(0, 0, 0));
  seconds(0.2);
  EXPECT_EQ(g.phase(), gameplay::CrossingTrain::Phase::Running);
  EXPECT_LT(goods->position().x, 2.f);
  seconds(1);
  EXPECT_NEAR(goods->position().x, 11, 1.5);  // 10 m a second
  // By now it has run for about 4.1 s, or 41 m at speed 10; the way is only 30 m, so it must stop
  // exactly at its end.
  seconds(3);
  EXPECT_EQ(g.phase(), gameplay::CrossingTrain::Phase::Gone);
  EXPECT_EQ(goods->position(), Vec3(30, 0, 0));
}

TEST_F(Helpers, GoodsTrainStandsStillWhileGameTimeDoes) {
  engine::ObjectRef train = e.createObject("train");
  engine::ObjectRef goods = e.createObject("goods");
  auto& g = goods->add<gameplay::CrossingTrain>();
  g.watch = train;
  g.delay = 1;
  g.to = {50, 0, 0};
  seconds(0.5);
  // Half of the one-second delay is used up. Five seconds at scale 0 add nothing, and the later
  // 0.6 s brings the total to 1.1 s.
  e.time().scale = 0;
  seconds(5);
  EXPECT_EQ(g.phase(), gameplay::CrossingTrain::Phase::Waiting);
  e.time().scale = 1;
  seconds(0.6);
  EXPECT_EQ(g.phase(), gameplay::CrossingTrain::Phase::Running);
}

TEST_F(Helpers, CompanionsComeAndGoWithTheirOwner) {
  engine::ObjectRef level = e.createObject("level");
  engine::ObjectRef junction = e.createObject("junction");
  junction->setActive(false);
  level->setActive(false);
  level->add<gameplay::Companions>().objects = {junction};
  e.frame(1.0 / 60.0);
  EXPECT_FALSE(junction->activeSelf());
  // No frame is run between the switch and the check, so the companions must follow within the
  // call itself.
  level->setActive(true);
  EXPECT_TRUE(junction->activeSelf());
  level->setActive(false);
  EXPECT_FALSE(junction->activeSelf());
}

// Has no behaviour of its own: the camera needs only an id to yield to and an enabled flag to
// watch.
struct Orbit final : engine::Behaviour<Orbit> {
  static void describe(engine::ClassBuilder<Orbit>& c) { c.name("Orbit"); }
};

TEST_F(Helpers, DrivingCameraFollowsBehindAndStepsAsideForTheOrbit) {
  engine::ObjectRef train = e.createObject("train");
  engine::ObjectRef cam = e.createObject("cam");
  auto& orbit = cam->add<Orbit>();
  orbit.setEnabled(false);
  auto& f = cam->add<gameplay::FollowCamera>();
  f.target = train;
  f.yieldTo = orbit.id();
  train->setPosition({0, 0, 100});
  seconds(3);
  EXPECT_NEAR(cam->position().z, 100 - f.back, 0.5);
  EXPECT_NEAR(cam->position().y, f.up, 0.5);
  orbit.setEnabled(true);
  // Taken before any frame runs with the orbit enabled, so even one more camera step towards the
  // moved train would break the exact comparison.
  const Vec3 held = cam->position();
  train->setPosition({0, 0, 300});
  seconds(1);
  EXPECT_EQ(cam->position(), held);
}

}  // namespace
