// Routing: at a junction the train takes the active branch, decided when it gets there; cars follow
// the path the train travelled, forward and backing, whatever the junction shows meanwhile.
#include <gtest/gtest.h>

#include "rail_fixture.h"

namespace railtest {
namespace {

class RailRouting : public RailWorld {
 protected:
  rail::TrackPiece *approach = nullptr, *straight = nullptr, *left = nullptr, *leftRun = nullptr;
  void SetUp() override {
    rail::TrackPen pen;
    approach = &rail::layStraight(e, pen, 200, "Approach");
    rail::TrackPen fork = pen;
    straight = &rail::layStraight(e, pen, 300, "StraightLane");
    left = &rail::layCurve(e, fork, 300, glm::radians(-20.f), "LeftLane");
    leftRun = &rail::layStraight(e, fork, 200, "LeftRun");
    rail::connectJunction(*approach, {straight, left});
    rail::connect(*left, *leftRun);
  }
  void throwTo(rail::TrackPiece* on) {
    straight->object().setActive(on == straight);
    left->object().setActive(on == left);
  }
  Train driving(float throttle = 1) {
    Train t = makeTrain({0, 0, 100}, 0, 3);
    t.loco->engineOn = true;
    t.loco->maxSpeed = 60;
    t.loco->throttle = throttle;
    return t;
  }
  /// Whether the object stands on one of `pieces`.
  static bool onAny(ObjectRef o, std::initializer_list<const rail::TrackPiece*> pieces) {
    for (const rail::TrackPiece* p : pieces)
      if (distanceTo(*p, o->position()) < 1e-3f) return true;
    return false;
  }
  static bool on(ObjectRef o, const rail::TrackPiece& p) { return distanceTo(p, o->position()) < 1e-3f; }
};

TEST_F(RailRouting, TakesTheActiveBranchOfAJunction) {
  struct Case {
    const char* name;
    bool straightActive, leftActive;
    const char* expected;
  } cases[] = {
      {"straight thrown", true, false, "StraightLane"},
      {"left thrown", false, true, "LeftLane"},
      {"both active: the first listed", true, true, "StraightLane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    straight->object().setActive(c.straightActive);
    left->object().setActive(c.leftActive);
    Train t = driving();
    ASSERT_TRUE(until([&] { return t.loco->odometer() > 150; }));  // 50 m past the points
    ASSERT_NE(t.loco->piece(), nullptr);
    EXPECT_EQ(t.loco->piece()->object().name(), c.expected);
    // The cars went the same way (the branch piece itself, or still the approach).
    const rail::TrackPiece* branch = t.loco->piece();
    for (ObjectRef car : t.cars) EXPECT_TRUE(onAny(car, {approach, branch})) << car->name();
    EXPECT_TRUE(on(t.cars[0], *branch));
    e.destroy(t.root);
    frames(1);
  }
}

TEST_F(RailRouting, AnInactiveBranchIsAnEndOfTrack) {
  straight->object().setActive(false);
  left->object().setActive(false);
  Train t = driving();
  ASSERT_TRUE(until([&] { return t.loco->atBufferStop(); }));
  EXPECT_EQ(t.loco->piece(), approach);
  EXPECT_NEAR(glm::length(t.root->position() - approach->endPoint()), 0, 1e-3);
}

TEST_F(RailRouting, ACarPushedAheadOfTheLocomotiveLeadsTheTrain) {
  throwTo(left);
  Train t = driving();
  t.cars[0]->get<rail::RailCar>().spacing = -15;                // a pushed car in front
  ASSERT_TRUE(until([&] { return t.loco->odometer() > 97; }));  // the locomotive 3 m before the points
  EXPECT_TRUE(on(t.cars[0], *left));                            // the front car took the branch first...
  EXPECT_TRUE(on(t.root, *approach));                           // ...the locomotive follows it there
  ASSERT_TRUE(until([&] { return t.loco->piece() == left; }));
  throwTo(nullptr);
  ASSERT_TRUE(until([&] { return t.loco->atBufferStop(); }));
  // The front car rests at the far end of the branch's run, the locomotive 15 m behind it.
  EXPECT_NEAR(glm::length(t.cars[0]->position() - leftRun->endPoint()), 0, 1e-3);
  EXPECT_EQ(t.loco->piece(), leftRun);
  EXPECT_NEAR(t.loco->pieceDistance(), leftRun->length() - 15, 1e-3);
}

TEST_F(RailRouting, SwitchingUnderAMovingTrainChangesOnlyTheRouteAhead) {
  throwTo(straight);
  Train t = driving();
  // Thrown while the train is still on the approach: the new route counts.
  ASSERT_TRUE(until([&] { return t.root->position().z > 190; }));
  throwTo(left);
  ASSERT_TRUE(until([&] { return t.loco->piece() == left && t.loco->pieceDistance() > 20; }));
  ASSERT_TRUE(on(t.cars[1], *approach));  // cars still behind the junction
  // Thrown back with the locomotive past the points and cars before them: they follow the locomotive.
  throwTo(straight);
  bool everOffRoute = false;
  ASSERT_TRUE(until([&] {
    for (ObjectRef car : t.cars) everOffRoute |= !onAny(car, {approach, left, leftRun});
    return t.loco->odometer() > 250;  // the last car 105 m past the points
  }));
  EXPECT_FALSE(everOffRoute);
  EXPECT_TRUE(onAny(t.root, {left, leftRun}));
  for (ObjectRef car : t.cars) EXPECT_TRUE(onAny(car, {left, leftRun})) << car->name();
}

TEST_F(RailRouting, BackingRetracesTheRouteThroughTheJunction) {
  throwTo(left);
  Train t = driving(0.5f);
  ASSERT_TRUE(until([&] { return t.loco->piece() == leftRun && t.loco->pieceDistance() > 5; }));
  t.loco->brakes = true;
  ASSERT_TRUE(until([&] { return t.loco->speedKmh() == 0; }));
  ASSERT_TRUE(on(t.cars[2], *left));  // the last car still on the branch
  // The lever now shows straight; the train sits partly on the switched-off branch and backs out.
  throwTo(straight);
  t.loco->brakes = false;
  t.loco->throttle = -0.5f;
  bool everOffRoute = false;
  seconds(1);
  ASSERT_TRUE(until(
      [&] {
        everOffRoute |= !onAny(t.root, {approach, left, leftRun});
        for (ObjectRef car : t.cars) everOffRoute |= !onAny(car, {approach, left, leftRun});
        return t.loco->atBufferStop() && t.loco->speedKmh() == 0;
      },
      200));
  EXPECT_FALSE(everOffRoute);
  // Backed all the way to the approach's start, the last car at the buffer.
  EXPECT_EQ(t.loco->piece(), approach);
  EXPECT_NEAR(glm::length(t.cars[2]->position() - approach->startPoint()), 0, 1e-3);
  // Forward again: the junction is decided afresh, now straight.
  t.loco->throttle = 1;
  ASSERT_TRUE(until([&] { return t.loco->piece() != approach; }));
  EXPECT_EQ(t.loco->piece(), straight);
}

TEST_F(RailRouting, ABranchSwitchedOffBehindTheWholeTrainIsAnEndWhenBacking) {
  throwTo(left);
  Train t = driving();
  ASSERT_TRUE(until([&] { return t.loco->piece() == leftRun && t.loco->pieceDistance() > 60; }));
  t.loco->brakes = true;
  ASSERT_TRUE(until([&] { return t.loco->speedKmh() == 0; }));
  ASSERT_TRUE(on(t.cars[2], *leftRun));  // every car past the branch piece
  throwTo(straight);
  t.loco->brakes = false;
  t.loco->throttle = -1;
  seconds(1);
  ASSERT_TRUE(until([&] { return t.loco->atBufferStop() && t.loco->speedKmh() == 0; }));
  // The last car stops where the switched-off piece would have begun.
  EXPECT_NEAR(glm::length(t.cars[2]->position() - leftRun->startPoint()), 0, 1e-3);
  EXPECT_EQ(t.loco->piece(), leftRun);
}

TEST_F(RailRouting, CarsKeepTheirSpacingAlongCurves) {
  throwTo(left);
  Train t = driving();
  ASSERT_TRUE(until([&] { return t.loco->piece() == leftRun && t.loco->pieceDistance() > 50; }));
  // Along the route each car is exactly its spacing behind: the chord between neighbours is a bit shorter.
  Vec3 prev = t.root->position();
  for (ObjectRef car : t.cars) {
    const float chord = glm::length(car->position() - prev);
    EXPECT_LE(chord, 15.0f + 1e-3f);
    EXPECT_GT(chord, 14.9f);
    prev = car->position();
  }
  // Cars face along the track, towards the locomotive.
  const Vec3 toLoco = glm::normalize(t.root->position() - t.cars[0]->position());
  EXPECT_GT(glm::dot(t.cars[0]->forward(), toLoco), 0.99f);
}

}  // namespace
}  // namespace railtest
