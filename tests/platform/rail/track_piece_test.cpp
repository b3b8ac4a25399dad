// Track pieces and the track builder: arc-length lookups, nearest points, curves and links, and the
// drawn track following its piece.
#include "platform/rail/track_piece.h"

#include <gtest/gtest.h>

#include "platform/rail/track_builder.h"
#include "platform/rail/track_look.h"
#include "rail_fixture.h"

namespace railtest {
namespace {

using TrackPieceTest = RailWorld;

TEST_F(TrackPieceTest, LooksUpPointsAndDirectionsByDistance) {
  // An L: 10 m along +z, then 5 m along +x.
  auto& t = rail::layPolyline(e, {{0, 0, 0}, {0, 0, 10}, {5, 0, 10}});
  EXPECT_FLOAT_EQ(t.length(), 15);
  struct Case {
    float s;
    Vec3 point, tangent;
  } cases[] = {
      {0, {0, 0, 0}, {0, 0, 1}},   {4, {0, 0, 4}, {0, 0, 1}},  {12, {2, 0, 10}, {1, 0, 0}},
      {15, {5, 0, 10}, {1, 0, 0}}, {-3, {0, 0, 0}, {0, 0, 1}}, {99, {5, 0, 10}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("s = " + std::to_string(c.s));
    const Vec3 p = t.pointAt(c.s), d = t.tangentAt(c.s);
    EXPECT_NEAR(glm::length(p - c.point), 0, 1e-5);
    EXPECT_NEAR(glm::length(d - c.tangent), 0, 1e-5);
  }
}

TEST_F(TrackPieceTest, NearestPointReportsDistanceAlongAndAway) {
  auto& t = rail::layPolyline(e, {{0, 0, 0}, {0, 0, 10}, {5, 0, 10}});
  float d2 = -1;
  EXPECT_NEAR(t.nearest({3, 0, 4}, &d2), 4, 1e-5);
  EXPECT_NEAR(d2, 9, 1e-4);
  EXPECT_NEAR(t.nearest({4, 0, 13}), 14, 1e-5);
  EXPECT_NEAR(t.nearest({0, 0, -7}), 0, 1e-5);  // beyond the start: the start
}

TEST_F(TrackPieceTest, PointsFilledAfterCreationAreMeasured) {
  // Content often adds the component first and fills the points afterwards.
  ObjectRef o = e.createObject("Piece");
  auto& t = o->add<rail::TrackPiece>();
  t.points = {{0, 0, 0}, {0, 0, 30}};
  EXPECT_FLOAT_EQ(t.length(), 30);
  t.points.push_back({0, 0, 50});
  EXPECT_FLOAT_EQ(t.length(), 50);
}

TEST_F(TrackPieceTest, BuilderCurvesEndWhereAnArcEnds) {
  // Positive angles turn right: from heading 0 (along +z) toward +x.
  constexpr float kPi = glm::pi<float>();
  struct Case {
    float angle;
    Vec3 end;
    float heading;
  } cases[] = {{kPi / 2, {100, 0, 100}, kPi / 2}, {-kPi / 2, {-100, 0, 100}, -kPi / 2}, {kPi, {200, 0, 0}, kPi}};
  for (const Case& c : cases) {
    SCOPED_TRACE("angle " + std::to_string(c.angle));
    rail::TrackPen pen;
    auto& arc = rail::layCurve(e, pen, 100, c.angle);
    EXPECT_NEAR(glm::length(pen.position - c.end), 0, 1e-3);
    EXPECT_FLOAT_EQ(pen.heading, c.heading);
    // The chord polyline is a little shorter than the arc, never longer.
    const float arcLength = std::fabs(c.angle) * 100;
    EXPECT_LE(arc.length(), arcLength);
    EXPECT_GT(arc.length(), arcLength * 0.999f);
    const rail::TrackPen at = rail::penAtEnd(arc);
    EXPECT_NEAR(glm::length(at.position - c.end), 0, 1e-3);
    EXPECT_NEAR(glm::length(at.direction() - pen.direction()), 0, 0.02);
    // In so many chords: the same arc, every point at the radius from its centre.
    rail::TrackPen coarse;
    const std::vector<Vec3> five = coarse.curveInChords(100, c.angle, 5);
    ASSERT_EQ(five.size(), 6u);
    EXPECT_NEAR(glm::length(coarse.position - c.end), 0, 1e-3);
    const Vec3 centre = Vec3(c.angle > 0 ? 100.f : -100.f, 0, 0);
    for (const Vec3& p : five) EXPECT_NEAR(glm::length(p - centre), 100, 1e-3);
  }
}

TEST_F(TrackPieceTest, ShiftMovesTheLineSidewaysAndKeepsItsHeading) {
  // Heading along +x, whose right is -z: 80 m on and 12 m to the right.
  rail::TrackPen pen{{10, 0, 5}, glm::half_pi<float>()};
  auto& bend = rail::layShift(e, pen, 80, 12);
  const std::vector<Vec3>& pts = bend.points;
  ASSERT_EQ(pts.size(), 13u);
  EXPECT_NEAR(glm::length(pts.front() - Vec3(10, 0, 5)), 0, 1e-4);
  EXPECT_NEAR(glm::length(pts[6] - Vec3(50, 0, -1)), 0, 1e-4);  // half way on, half way across
  EXPECT_NEAR(glm::length(pen.position - Vec3(90, 0, -7)), 0, 1e-4);
  EXPECT_FLOAT_EQ(pen.heading, glm::half_pi<float>());
  // It leaves and rejoins the heading gently: the end chords are nearly straight on.
  for (Vec3 chord : {pts[1] - pts[0], pts[12] - pts[11]}) EXPECT_GT(glm::normalize(chord).x, 0.999f);
}

TEST_F(TrackPieceTest, PenSeenFromAFrame) {
  // Facing +x, a point 10 m ahead and 3 m to the right (toward -z).
  const rail::TrackPen frame{{5, 0, 5}, glm::half_pi<float>()};
  const rail::TrackPen seen = rail::TrackPen{{15, 0, 2}, 0.25f}.relativeTo(frame);
  EXPECT_NEAR(glm::length(seen.position - Vec3(3, 0, 10)), 0, 1e-4);
  EXPECT_FLOAT_EQ(seen.heading, 0.25f - glm::half_pi<float>());
  // Laying from the origin seen from where a path ends brings that path's end to the origin.
  auto lay = [](rail::TrackPen pen) {
    pen.straight(120);
    pen.curve(300, 0.6f);
    pen.shift(100, -5);
    pen.curve(250, -1.1f);
    return pen;
  };
  const rail::TrackPen end = lay({});
  const rail::TrackPen back = lay(rail::TrackPen{}.relativeTo(end));
  EXPECT_NEAR(glm::length(back.position), 0, 1e-3);
  EXPECT_NEAR(back.heading, 0, 1e-5);
}

TEST_F(TrackPieceTest, BuilderLinksBothWaysOnce) {
  rail::TrackPen pen;
  auto& a = rail::layStraight(e, pen, 10, "A");
  rail::TrackPen fork = pen;
  auto& b = rail::layStraight(e, pen, 10, "B");
  auto& c = rail::layCurve(e, fork, 50, glm::radians(20.f), "C");
  rail::connectJunction(a, {&b, &c});
  rail::connect(a, b);  // again: no duplicate
  ASSERT_EQ(a.next.size(), 2u);
  EXPECT_EQ(a.next[0], b.objectRef());
  EXPECT_EQ(a.next[1], c.objectRef());
  ASSERT_EQ(b.previous.size(), 1u);
  EXPECT_EQ(b.previous[0], a.objectRef());
  EXPECT_EQ(c.previous[0], a.objectRef());
  auto& d = rail::layStraight(e, pen, 10, "D");
  rail::connectMerge({&b, &c}, d);
  EXPECT_EQ(d.previous.size(), 2u);
}

TEST_F(TrackPieceTest, ZonesSitOnTheRailsTurnedWithThem) {
  rail::TrackPen pen{{0, 0, 0}, glm::radians(90.f)};
  auto& t = rail::layStraight(e, pen, 40);
  ObjectRef z = rail::addZone(t, 30, {4, 4, 8}, "GameOver");
  EXPECT_EQ(z->tag(), "GameOver");
  EXPECT_NEAR(glm::length(z->position() - Vec3(30, 0, 0)), 0, 1e-4);
  EXPECT_NEAR(glm::length(z->forward() - Vec3(1, 0, 0)), 0, 1e-4);
  ASSERT_NE(z->find<engine::Collider>(), nullptr);
  EXPECT_TRUE(z->find<engine::Collider>()->isTrigger);
}

TEST_F(TrackPieceTest, DrawnTrackFollowsThePieceWithTheRailsAtTheGauge) {
  auto& t = rail::layPolyline(e, {{0, 0, 0}, {0, 0, 10}});
  engine::PathMesh& path = rail::showTrack(t, {1, 1, 1, 1});
  EXPECT_EQ(&rail::showTrack(t, {0.5f, 0.5f, 0.5f, 1}), &path);  // one mesh, re-tinted
  EXPECT_EQ(path.color, engine::Vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(path.points, t.points);
  // The rail heads are the highest strips, at the path's height, one either side at the gauge.
  float top = -1e9f;
  for (const auto& s : path.strips) top = std::max({top, s.a.y, s.b.y});
  EXPECT_FLOAT_EQ(top, 0);
  std::vector<float> heads;
  for (const auto& s : path.strips)
    if (s.a.y == top && s.b.y == top) heads.push_back((s.a.x + s.b.x) / 2);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_FLOAT_EQ(std::min(heads[0], heads[1]), -rail::kRailOffset);
  EXPECT_FLOAT_EQ(std::max(heads[0], heads[1]), rail::kRailOffset);

  // Relaid: the drawn track takes the new points, and says so by its revision.
  const uint32_t before = path.revision;
  t.points = {{0, 0, 0}, {0, 0, 10}, {5, 0, 20}};
  t.rebuild();
  EXPECT_EQ(path.points, t.points);
  EXPECT_GT(path.revision, before);
}

}  // namespace
}  // namespace railtest
