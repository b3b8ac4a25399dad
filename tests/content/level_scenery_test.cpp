// The scenery worked out from a level's entries: bridges and tunnels follow the line over their
// stretch, a town's road crosses at its middle with no house on it, and lineside scenery keeps off
// the goods lines and the platforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "content/level_data.h"
#include "content/level_geometry.h"
#include "content/level_scenery.h"

namespace {

float along(const content::LevelLayout& l, const engine::Vec3& p, float hint) { return l.progress(p, hint); }

int count(const content::SceneryLayout& s, const char* mesh) {
  int n = 0;
  for (const auto& p : s.props) n += std::strcmp(p.mesh, mesh) == 0;
  return n;
}

TEST(LevelScenery, EachKindStandsWhereTheEntrySaysAndNowhereItMayNot) {
  const content::LevelLayout& l = content::layoutOf(21);
  content::LevelSpec spec = content::levels().level(21);
  const float s0 = 300;
  using K = content::ScenerySpec::Kind;
  const struct {
    K kind;
    const char* mesh;
    float length;
    int least;  // pieces of `mesh` at least
  } cases[] = {{K::Bridge, "bridge", 80, 16}, {K::Tunnel, "tunnel", 120, 24}, {K::Town, "house-lit", 200, 8}};
  for (auto c : cases) {
    SCOPED_TRACE(c.mesh);
    spec.scenery = {{c.kind, s0, c.length, 0, true}};
    const content::SceneryLayout s = content::sceneryOf(l, spec, "tree-round");
    EXPECT_GE(count(s, c.mesh), c.least);
    for (const auto& p : s.props) {
      if (std::strcmp(p.mesh, c.mesh) != 0) continue;
      const float at = along(l, p.pose.pos, s0 + c.length / 2);
      EXPECT_GE(at, s0 - 1);
      EXPECT_LE(at, s0 + c.length + 1);
      if (c.kind == K::Town) {
        EXPECT_GT(std::fabs(at - (s0 + c.length / 2)), 10.f);  // the road stays clear
      }
    }
    EXPECT_EQ(s.crossings.size(), c.kind == K::Town ? 1u : 0u);
  }
}

TEST(LevelScenery, ForestsKeepOffTheGoodsLinesAndThePlatforms) {
  // Level 21: a station and a signal with its goods line across the track.
  const content::LevelLayout& l = content::layoutOf(21);
  content::LevelSpec spec = content::levels().level(21);
  ASSERT_FALSE(l.signals.empty());
  ASSERT_FALSE(l.stations.empty());
  spec.scenery = {{content::ScenerySpec::Kind::Forest, 0, l.length, 0, true}};
  const content::SceneryLayout s = content::sceneryOf(l, spec, "tree-round");
  ASSERT_GT(count(s, "tree-round"), 100);
  for (const auto& p : s.props) {
    if (std::strcmp(p.mesh, "tree-round") != 0) continue;
    const float at = along(l, p.pose.pos, 0);
    for (const auto& sg : l.signals) EXPECT_FALSE(at > sg.s && at < sg.s + 150) << "tree at " << at << " m";
    for (const auto& st : l.stations) EXPECT_FALSE(at > st.s0 && at < st.s1) << "tree at " << at << " m";
  }
}

}  // namespace
