// Level geometry: the level files' curves turn the way they say, the approach meets the junction at the
// origin, and a few shipped levels keep their key points where they have always been (a sign flip or a
// degree slip anywhere in track laying moves them by tens of metres).
#include "content/level_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/level_data.h"

namespace {

using engine::Vec3;

constexpr float kPi = float(M_PI);

content::Segment straight(float length) {
  content::Segment s;
  s.length = length;
  return s;
}

content::Segment curve(float degreesLeft, float radius) {
  content::Segment s;
  s.kind = content::Segment::Kind::Curve;
  s.angle = degreesLeft;
  s.radius = radius;
  return s;
}

float headingDifference(float a, float b) { return std::remainder(a - b, 2 * kPi); }

TEST(LevelGeometry, CurvesTurnTheWayTheLevelFileSays) {
  // 200 m, a curve of 30 degrees on a 300 m radius, 200 m: without a junction the route starts at the origin.
  const struct {
    float degreesLeft;
    Vec3 end;
    float heading;
  } cases[] = {
      {30, {-140.19f, 0, 523.21f}, -kPi / 6},  // a left turn lowers the heading, toward -x
      {-30, {140.19f, 0, 523.21f}, kPi / 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("left " + std::to_string(c.degreesLeft));
    content::PatternSpec pattern;
    content::LevelSpec level;
    level.level = 1;
    level.approach = {straight(200), curve(c.degreesLeft, 300), straight(200)};
    const content::LevelLayout l = content::buildLayout(pattern, level);
    const content::Pose end = l.at(l.length);
    EXPECT_LT(glm::length(end.pos - c.end), 0.05f);
    EXPECT_NEAR(headingDifference(end.heading, c.heading), 0, 1e-4);
    // The chords of the arc fall a little short of it, never more than a few centimetres here.
    EXPECT_NEAR(l.length, 400 + kPi / 6 * 300, 0.1f);
    EXPECT_NEAR(glm::length(l.start.pos - Vec3(0, 0, content::kStartOffset)), 0, 1e-3);
  }
}

TEST(LevelGeometry, TheApproachEndsAtTheJunctionWhateverItsTurns) {
  content::PatternSpec pattern;
  pattern.junction = content::JunctionSpec{{"LeftLane", 0}, {"StraightLane", 0}};
  content::LevelSpec level;
  level.level = 1;
  level.approach = {straight(200), curve(30, 300), curve(-75, 400), straight(120)};
  level.after = {straight(300)};
  const content::LevelLayout l = content::buildLayout(pattern, level);
  ASSERT_GE(l.junctionStart, 0);
  EXPECT_LT(glm::length(l.at(l.junctionStart).pos), 0.02f);
  EXPECT_NEAR(headingDifference(l.at(l.junctionStart + 1).heading, 0), 0, 1e-4);
  // Turned back from there: the approach turns 45 degrees right in all, so it starts heading 45 left.
  EXPECT_NEAR(headingDifference(l.at(0).heading, -kPi / 4), 0, 1e-4);
  // The left branch is the way to the finish: it leaves the entry's end and ends 12 m to the left.
  EXPECT_LT(glm::length(l.at(l.junctionEnd).pos - Vec3(-content::kBranchSpread, 0, 110)), 0.02f);
}

TEST(LevelGeometry, APoseTurnsObjectsTheWayItsTrackRuns) {
  // Objects placed with a pose (zones, signals, the start) face along the track and keep its right hand.
  for (float heading : {0.f, 0.3f, -1.2f, 2.5f}) {
    SCOPED_TRACE(heading);
    const content::Pose p{{}, heading};
    EXPECT_LT(glm::length(p.rotation() * Vec3(0, 0, 1) - p.forward()), 1e-5f);
    EXPECT_LT(glm::length(p.rotation() * Vec3(1, 0, 0) - p.right()), 1e-5f);
  }
}

// A point of a shipped level and which way the track runs there.
struct Pin {
  int level;
  const char* what;
  Vec3 pos;
  float heading;
};

content::Pose pinned(const content::LevelLayout& l, const std::string& what) {
  if (what == "start") return l.start;
  if (what == "junction entry") return l.at((l.junctionStart + l.switchAt) / 2);
  if (what == "junction end") return l.at(l.junctionEnd);
  for (const auto& z : l.zones)
    if (what == "finish" && z.name == "Finish") return z.pose;
  if (what == "end") return l.buffers.at(0);
  for (size_t i = 0; i < l.stations.size(); ++i)
    if (what == "station " + std::to_string(i + 1)) return l.stations[i].mid;
  int reroute = 0;
  for (const auto& sg : l.signals)
    if (sg.trafficPiece >= 0 && what == "reroute signal " + std::to_string(++reroute)) return sg.post;
  ADD_FAILURE() << "no " << what << " in level " << l.level;
  return {};
}

TEST(LevelGeometry, ShippedLevelsKeepTheirKeyPoints) {
  // Level 8: a curved approach into a junction whose right branch leads on; level 10: no junction, a
  // reroute; level 100: the straight branch leads on, three stations, three reroutes.
  const Pin pins[] = {
      {8, "start", {-22.828f, 0, -921.709f}, -0.19199f},
      {8, "station 1", {-23.077f, 0, -412.922f}, 0.15708f},
      {8, "junction entry", {0, 0, content::kJunctionEntry / 2}, 0},
      {8, "junction end", {12, 0, 110}, 0},
      {8, "finish", {124.239f, 2.5f, 586.536f}, 0.34907f},
      {8, "end", {137.919f, 0, 624.124f}, 0.34907f},
      {10, "start", {0, 0, 70}, 0},
      {10, "station 1", {37.780f, 0, 389.273f}, 0.20944f},
      {10, "reroute signal 1", {40.192f, 0, 870.770f}, -0.19199f},
      {10, "finish", {-5.839f, 2.5f, 1415.052f}, 0.01745f},
      {10, "end", {-5.141f, 0, 1455.046f}, 0.01745f},
      {100, "start", {-1018.500f, 0, -2187.662f}, 0.10472f},
      {100, "station 1", {-856.466f, 0, -1792.288f}, 0.59341f},
      {100, "station 2", {-346.311f, 0, -860.711f}, 0.78540f},
      {100, "reroute signal 2", {-116.309f, 0, -556.582f}, 0.48869f},
      {100, "junction entry", {0, 0, content::kJunctionEntry / 2}, 0},
      {100, "junction end", {0, 0, 110}, 0},
      {100, "station 3", {-65.600f, 0, 449.403f}, -0.29671f},
      {100, "reroute signal 3", {-92.976f, 0, 1016.030f}, 0.19199f},
      {100, "end", {-91.559f, 0, 1634.308f}, -0.10472f},
  };
  for (const Pin& p : pins) {
    SCOPED_TRACE("level " + std::to_string(p.level) + ", " + p.what);
    const content::Pose at = pinned(content::layoutOf(p.level), p.what);
    EXPECT_LT(glm::length(at.pos - p.pos), 0.01f) << at.pos.x << ", " << at.pos.z;
    EXPECT_NEAR(headingDifference(at.heading, p.heading), 0, 1e-4);
  }
  const struct {
    int level;
    float length;
  } lengths[] = {{8, 1644.095f}, {10, 1469.552f}, {100, 4210.626f}};
  for (const auto& c : lengths) EXPECT_NEAR(content::layoutOf(c.level).length, c.length, 0.01f) << c.level;
}

}  // namespace
