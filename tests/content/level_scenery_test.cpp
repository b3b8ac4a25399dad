// The scenery worked out from a level's entries: bridges and tunnels follow the line over their
// stretch, a town's road crosses at its middle with no house on it, lineside scenery keeps off the
// goods lines and the platforms, and the open line between the entries is never a long empty plain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

namespace {

using Kind = content::ScenerySpec::Kind;

float nearestOn(const std::vector<engine::Vec3>& pts, const engine::Vec3& p) {
  float best = 1e30f;
  for (const engine::Vec3& q : pts) best = std::min(best, std::hypot(p.x - q.x, p.z - q.z));
  return best;
}

// Every tunnel entry of every level file is built over its stretch: the bore's centre line from the
// mouth at `at` to the one at `at + length` along the way, bore pieces all along, a portal at each end.
TEST(LevelScenery, EveryTunnelOfTheLevelFilesStandsOverItsStretch) {
  int tunnels = 0;
  for (int n = 1; n <= content::levelCatalogue().total(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const content::LevelLayout& l = content::layoutOf(n);
    const content::LevelSpec& spec = content::levels().level(n);
    const content::SceneryLayout s = content::sceneryOf(l, spec, "tree-round");
    size_t k = 0;
    for (const auto& sc : spec.scenery) {
      if (sc.kind != Kind::Tunnel) continue;
      ++tunnels;
      ASSERT_LT(k, s.tunnels.size());
      const auto& line = s.tunnels[k++];
      EXPECT_NEAR(along(l, line.front(), sc.at), sc.at, 1.0f);
      EXPECT_NEAR(along(l, line.back(), sc.at + sc.length), sc.at + sc.length, 1.0f);
      int bore = 0, portals = 0;
      for (const auto& p : s.props) {
        const float at = along(l, p.pose.pos, sc.at + sc.length / 2);
        const bool inside = at > sc.at - 1 && at < sc.at + sc.length + 1 && nearestOn(line, p.pose.pos) < 3;
        if (std::strcmp(p.mesh, "tunnel") == 0 && inside) ++bore;
        if (std::strcmp(p.mesh, "portal") == 0 && inside) ++portals;
      }
      EXPECT_GE(bore * 5, int(sc.length));
      EXPECT_EQ(portals, 2);
    }
    EXPECT_EQ(k, s.tunnels.size());
  }
  EXPECT_GT(tunnels, 20);
}

// Along the whole way something stands within 70 m of the line: the longest stretch with nothing beside
// it (but the poles) stays short on every level.
TEST(LevelScenery, NoLevelRunsThroughALongEmptyPlain) {
  float worst = 0;
  int worstLevel = 0;
  for (int n = 1; n <= content::levelCatalogue().total(); ++n) {
    const content::LevelLayout& l = content::layoutOf(n);
    const content::SceneryLayout s = content::sceneryOf(l, content::levels().level(n), "tree-round");
    std::vector<engine::Vec3> seen;
    for (const auto& p : s.props)
      if (std::strcmp(p.mesh, "pole") != 0) seen.push_back(p.pose.pos);
    float empty = 0, longest = 0;
    for (float at = content::kStartOffset; at < l.finishAt; at += 10) {
      empty = nearestOn(seen, l.at(at).pos) < 70 ? 0 : empty + 10;
      longest = std::max(longest, empty);
    }
    if (longest > worst) worst = longest, worstLevel = n;
  }
  // The longest left is the junction's stretch, kept clear for its branches (without the open line's
  // scenery the longest was 420 m).
  EXPECT_LE(worst, 220.f) << "level " << worstLevel;
}

// What stands along the open line never lands on a rail: knolls, rocks and bushes keep off every
// piece of the level, the junction's pieces and the goods lines.
TEST(LevelScenery, TheOpenLinesScenerySparesEveryRail) {
  for (int n = 1; n <= content::levelCatalogue().total(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const content::LevelLayout& l = content::layoutOf(n);
    const content::SceneryLayout s = content::sceneryOf(l, content::levels().level(n), "tree-round");
    std::vector<engine::Vec3> rails;
    for (const auto& pc : l.pieces) rails.insert(rails.end(), pc.points.begin(), pc.points.end());
    const auto& pattern = content::levels().patternOf(n);
    if (pattern.junction) {
      const content::SiteLayout site = content::buildSite(*pattern.junction);
      for (const auto* pc : {&site.entry, &site.left, &site.right})
        rails.insert(rails.end(), pc->points.begin(), pc->points.end());
    }
    // Points a few metres apart, so a gap between two of them cannot hide a rail.
    std::vector<engine::Vec3> dense;
    for (size_t i = 0; i + 1 < rails.size(); ++i) {
      const engine::Vec3 a = rails[i], b = rails[i + 1];
      if (glm::length(b - a) > 50) continue;  // the end of one piece and the start of the next
      for (float u = 0; u < 1; u += 2 / std::max(2.f, glm::length(b - a))) dense.push_back(a + (b - a) * u);
    }
    for (const auto& sg : l.signals)
      for (float u = -150; u <= 150; u += 2) dense.push_back(sg.crossing + sg.crossDir * u);
    for (const auto& p : s.props) {
      const bool hill = std::strcmp(p.mesh, "hill") == 0;
      if (!hill && std::strcmp(p.mesh, "rock") != 0 && std::strcmp(p.mesh, "bush") != 0) continue;
      const float reach = hill ? 0.5f * std::max(p.scale.x, p.scale.z) : 0.5f * p.scale.x;
      EXPECT_GT(nearestOn(dense, p.pose.pos), reach + 3) << p.mesh << " at " << p.pose.pos.x << ", " << p.pose.pos.z;
    }
  }
}

}  // namespace
