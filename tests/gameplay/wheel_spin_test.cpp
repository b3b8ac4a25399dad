// Wheels that roll with the train: each turns by the ground covered over its own radius, the way a
// rolling wheel does (its top going forward), and stands when the train stands; the side rods ride the
// drive wheels' cranks, one turn per wheel turn.
#include "gameplay/wheel_spin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/rail/locomotive.h"
#include "platform/rail/track_builder.h"
#include "platform/rail/track_piece.h"

namespace {

using engine::ObjectRef;
using engine::Vec3;

constexpr double kPi = 3.141592653589793;

double wrap(double a) { return std::remainder(a, 2 * kPi); }

struct Wheels : ::testing::Test {
  engine::Engine e;
  ObjectRef root, body;
  rail::Locomotive* loco = nullptr;

  void SetUp() override {
    rail::TrackPen pen;
    rail::layStraight(e, pen, 20000, "Line");
    root = e.createObject("Train");
    root->setPosition({0, 0, 100});
    root->add<engine::RigidBody>();
    loco = &root->add<rail::Locomotive>();
    loco->acceleration = loco->serviceBrake = 120;  // at speed at once: the wheels are the subject here
    body = e.createObject("Body", root);
  }

  /// A wheel stood as the train models stand theirs: a cylinder turned so its axis runs across the track.
  ObjectRef wheel(const char* name, Vec3 at, float diameter) {
    ObjectRef w = e.createObject(name, body);
    w->setLocalPosition(at);
    w->setLocalRotation(engine::fromEuler({0, 0, 90}));
    w->setLocalScale({diameter, 0.2f, diameter});
    rest.push_back(w->localRotation());
    return w;
  }

  /// Where the rim point that stood at the top at rest is now, as an angle about the axle: positive
  /// when the top has gone forward, as when rolling ahead.
  double roll(size_t i, ObjectRef w) const {
    const Vec3 top = w->localRotation() * (glm::inverse(rest[i]) * Vec3(0, 1, 0));
    return std::atan2(top.z, top.y);
  }

  void frame() { e.frame(engine::Time::kFixedStep); }
  void seconds(double s) {
    for (int i = 0, n = int(std::lround(s / engine::Time::kFixedStep)); i < n; ++i) frame();
  }

  /// The turn of each wheel over `s` seconds, unwrapped frame by frame.
  std::vector<double> turnOver(const std::vector<ObjectRef>& ws, double s) {
    std::vector<double> total(ws.size(), 0), last(ws.size());
    for (size_t i = 0; i < ws.size(); ++i) last[i] = roll(i, ws[i]);
    for (int f = 0, n = int(std::lround(s / engine::Time::kFixedStep)); f < n; ++f) {
      frame();
      for (size_t i = 0; i < ws.size(); ++i) {
        const double now = roll(i, ws[i]);
        total[i] += wrap(now - last[i]);
        last[i] = now;
      }
    }
    return total;
  }

  std::vector<engine::Quat> rest;
};

TEST_F(Wheels, TurnAtTheSpeedTheyRollAndStandWhenTheTrainStands) {
  const std::vector<ObjectRef> ws = {wheel("Wheel", {0.75f, 0.45f, 1.5f}, 0.9f),
                                     wheel("DriveWheel", {0.8f, 0.85f, -1}, 1.7f)};
  const float radius[] = {0.45f, 0.85f};
  root->add<gameplay::WheelSpin>().train = loco;
  frame();
  loco->engineOn = true;

  struct Case {
    float throttle, kmh;
  };
  double lastRate = 0;
  for (const Case c : {Case{1, 20}, Case{1, 60}, Case{1, 110}, Case{-1, 30}}) {
    SCOPED_TRACE(testing::Message() << c.throttle * c.kmh << " km/h");
    loco->maxSpeed = c.kmh;
    loco->throttle = c.throttle;
    seconds(3);
    ASSERT_NEAR(loco->speedKmh(), c.throttle * c.kmh, 0.01) << "not yet at speed";
    const double metres = c.throttle * c.kmh / 3.6 * 2;
    const std::vector<double> turned = turnOver(ws, 2);
    for (size_t i = 0; i < ws.size(); ++i)
      EXPECT_NEAR(turned[i], metres / radius[i], 0.02 * std::fabs(metres / radius[i])) << i;
    EXPECT_GT(std::fabs(turned[0]), std::fabs(turned[1])) << "the small wheel turns the faster";
    if (c.throttle > 0) {
      EXPECT_GT(turned[0], lastRate) << "faster with speed";
      lastRate = turned[0];
    }
  }

  // Engine off: the brakes stop the train, then nothing turns at all.
  loco->engineOn = false;
  seconds(12);
  ASSERT_EQ(loco->speedKmh(), 0);
  const std::vector<double> standing = turnOver(ws, 3);
  EXPECT_EQ(standing[0], 0);
  EXPECT_EQ(standing[1], 0);
}

// The train carries every model and shows one: a hidden model's wheels are left alone, and are where
// the distance run puts them as soon as it shows.
TEST_F(Wheels, AHiddenModelsWheelsStandUntilItShowsThenMatchTheShownOnes) {
  const ObjectRef shown = wheel("Wheel", {0.75f, 0.45f, 1.5f}, 0.9f);
  body = e.createObject("OtherModel", root);
  const ObjectRef other = wheel("Wheel", {0.75f, 0.45f, 1.5f}, 0.9f);
  body->setActive(false);
  root->add<gameplay::WheelSpin>().train = loco;
  frame();
  loco->engineOn = true;
  loco->throttle = 1;
  const std::vector<double> turned = turnOver({shown, other}, 2);
  ASSERT_GT(std::fabs(turned[0]), 1) << "the shown wheel turned";
  EXPECT_EQ(turned[1], 0) << "the hidden one stood";
  body->setActive(true);
  frame();
  EXPECT_NEAR(wrap(roll(1, other) - roll(0, shown)), 0, 1e-4);
}

TEST_F(Wheels, SideRodsRideTheDriveWheelsCranksOnEachSide) {
  std::vector<ObjectRef> drive;
  for (float z : {-1.f, 1.6f, 4.2f})
    for (float x : {-0.8f, 0.8f}) drive.push_back(wheel("DriveWheel", {x, 0.85f, z}, 1.7f));
  ObjectRef lone = e.createObject("Tender", root);
  e.createObject("DriveWheel", lone)->setLocalScale({1, 0.2f, 1});  // one on its side: no rod to couple
  root->add<gameplay::WheelSpin>().train = loco;
  frame();

  std::vector<ObjectRef> rods;
  for (ObjectRef c : body->children())
    if (c->name() == "SideRod") rods.push_back(c);
  ASSERT_EQ(rods.size(), 2u) << "one rod a side over the wheels it couples";
  for (ObjectRef c : lone->children()) EXPECT_NE(c->name(), "SideRod");
  std::vector<Vec3> centre;
  for (ObjectRef r : rods) {
    EXPECT_GE(r->localScale().z, 5.2f) << "the rod spans the first to the last drive wheel";
    centre.push_back(r->localPosition() - Vec3(0, 0.85f * 0.45f, 0));  // at rest its pin is at the top
    EXPECT_NEAR(centre.back().y, 0.85f, 1e-4);
    EXPECT_GT(std::fabs(centre.back().x), 0.8f) << "outside the wheels";
  }
  EXPECT_LT(centre[0].x * centre[1].x, 0) << "one on each side";

  loco->engineOn = true;
  loco->throttle = 1;
  for (int step = 0; step < 8; ++step) {
    seconds(0.37);
    const double wheelAt = roll(0, drive[0]);
    for (size_t i = 0; i < rods.size(); ++i) {
      const Vec3 pin = rods[i]->localPosition() - centre[i];
      EXPECT_NEAR(glm::length(pin), 0.85f * 0.45f, 1e-4) << "the crank's throw";
      EXPECT_NEAR(pin.x, 0, 1e-5);
      EXPECT_NEAR(wrap(std::atan2(pin.z, pin.y) - wheelAt), 0, 1e-3) << "the pin turns with the wheel";
    }
  }
}

}  // namespace
