// Generated meshes: every name makes a well-formed mesh, closed shapes face outwards (culling keeps
// the outside), unknown names fall back to a box, and a path mesh keeps its cross-section along the path.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/meshes.h"

namespace {

using engine::Vec3;

Vec3 pos(const render::Vertex& v) { return {v.px, v.py, v.pz}; }

TEST(Meshes, EveryNameMakesAWellFormedMesh) {
  for (const std::string& name : render::meshNames()) {
    bool known = false;
    const render::MeshData m = render::generateMesh(name, &known);
    EXPECT_TRUE(known) << name;
    ASSERT_FALSE(m.vertices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
    for (const auto& v : m.vertices) {
      EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-3f) << name;
      EXPECT_TRUE(std::isfinite(v.px) && std::isfinite(v.py) && std::isfinite(v.pz)) << name;
    }
  }
}

TEST(Meshes, ClosedShapesFaceOutwards) {
  // For convex shapes around their centre, every triangle's winding normal points away from it.
  struct Case {
    const char* name;
    Vec3 centre;
  };
  const Case cases[] = {
      {"box", {0, 0, 0}},        {"sphere", {0, 0, 0}},      {"cylinder", {0, 0, 0}},          {"cone", {0, -0.2f, 0}},
      {"lamp-round", {0, 0, 0}}, {"lamp-square", {0, 0, 0}}, {"lamp-triangle", {0, -0.1f, 0}}, {"prism", {0, -0.2f, 0}},
      {"mountain", {0, 0.3f, 0}}};
  for (const Case& c : cases) {
    const render::MeshData m = render::generateMesh(c.name);
    int wrong = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const Vec3 a = pos(m.vertices[m.indices[i]]), b = pos(m.vertices[m.indices[i + 1]]),
                 d = pos(m.vertices[m.indices[i + 2]]);
      const Vec3 n = glm::cross(b - a, d - a);
      if (glm::length(n) < 1e-9f) continue;
      if (glm::dot(n, (a + b + d) / 3.0f - c.centre) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.name << " has triangles facing inwards";
  }
}

TEST(Meshes, FarDetailIsCoarserButFillsTheSameSpace) {
  // The coarse twin stands in for a shape seen from afar: well formed, never more triangles, at most
  // half for the round trees that fill a long view, and within the full shape's extent (give or take
  // a lumpy rock's bumps, so the same bounds hold) while still reaching most of its size.
  auto extent = [](const render::MeshData& m) {
    Vec3 lo{1e9f}, hi{-1e9f};
    for (const auto& v : m.vertices) lo = glm::min(lo, pos(v)), hi = glm::max(hi, pos(v));
    return std::pair{lo, hi};
  };
  for (const std::string& name : render::meshNames()) {
    const render::MeshData full = render::generateMesh(name);
    const render::MeshData far = render::generateMesh(name, nullptr, render::Detail::Far);
    ASSERT_EQ(far.indices.size() % 3, 0u) << name;
    for (uint32_t i : far.indices) ASSERT_LT(i, far.vertices.size()) << name;
    EXPECT_LE(far.indices.size(), full.indices.size()) << name;
    const auto [flo, fhi] = extent(full);
    const auto [clo, chi] = extent(far);
    for (int k = 0; k < 3; ++k) {
      const float slack = 0.02f * (fhi[k] - flo[k]) + 1e-4f;
      EXPECT_GE(clo[k], flo[k] - slack) << name;
      EXPECT_LE(chi[k], fhi[k] + slack) << name;
      EXPECT_GE(chi[k] - clo[k], 0.7f * (fhi[k] - flo[k])) << name;
    }
  }
  for (const char* tree : {"tree-round", "tree-pine"})
    EXPECT_LE(render::generateMesh(tree, nullptr, render::Detail::Far).indices.size() * 2,
              render::generateMesh(tree).indices.size())
        << tree;
}

TEST(Meshes, LampsDifferInOutlineNotOnlyInColour) {
  // Seen from the driver (looking along -z), the round lamp reaches no corner of its square; the square does.
  auto reachesCorner = [](const char* name) {
    for (const auto& v : render::generateMesh(name).vertices)
      if (std::fabs(v.px) > 0.45f && std::fabs(v.py) > 0.45f) return true;
    return false;
  };
  EXPECT_FALSE(reachesCorner("lamp-round"));
  EXPECT_TRUE(reachesCorner("lamp-square"));
}

TEST(Meshes, TerrainSquaresHoldTheirOwnTrianglesAndAllOfThem) {
  // The renderer leaves out squares it cannot see by these bounds: a triangle outside its square
  // would vanish while in view.
  const render::MeshData m = render::generateMesh("terrain");
  const float side = 1.0f / render::kTerrainChunks;
  size_t covered = 0;
  for (int j = 0; j < render::kTerrainChunks; ++j)
    for (int i = 0; i < render::kTerrainChunks; ++i) {
      const render::IndexRange r = render::terrainChunk(i, j);
      ASSERT_LE(r.end, m.indices.size());
      EXPECT_EQ(r.first, covered) << i << "," << j;  // one after another, nothing skipped
      covered = r.end;
      const float x0 = static_cast<float>(i) * side - 0.5f, z0 = static_cast<float>(j) * side - 0.5f;
      for (size_t k = r.first; k < r.end; ++k) {
        const render::Vertex& v = m.vertices[m.indices[k]];
        ASSERT_TRUE(v.px >= x0 - 1e-5f && v.px <= x0 + side + 1e-5f && v.pz >= z0 - 1e-5f && v.pz <= z0 + side + 1e-5f)
            << "square " << i << "," << j << " holds a vertex at " << v.px << "," << v.pz;
      }
    }
  EXPECT_EQ(covered, m.indices.size());
}

TEST(Meshes, UnknownNameIsABox) {
  bool known = true;
  const render::MeshData m = render::generateMesh("no-such-thing", &known);
  EXPECT_FALSE(known);
  EXPECT_EQ(m.vertices.size(), render::generateMesh("box").vertices.size());
}

TEST(Meshes, PathKeepsItsCrossSectionAndRepeatsAlongThePath) {
  engine::PathMesh path;
  // One flat strip 1 m either side at the path's height, and a box every 2 m hanging 0.5 m below.
  path.strips = {{{-1, 0}, {1, 0}, {0, 1}, {1, 1, 1}}};
  path.repeats = {{2, {0.4f, 0.1f, 0.2f}, 0.5f, {1, 1, 1}}};
  path.points = {{0, 0, 0}};
  EXPECT_TRUE(render::generatePath(path).vertices.empty());

  path.points = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};
  render::IndexRange detail;
  const render::MeshData straight = render::generatePath(path, &detail);
  ASSERT_EQ(straight.indices.size() % 3, 0u);
  EXPECT_EQ(detail.end, straight.indices.size());
  // The strip: two quads, one a segment, before the boxes; its edges 1 m either side.
  EXPECT_EQ(detail.first, 2u * 6);
  for (size_t i = 0; i < detail.first; ++i) {
    const auto& v = straight.vertices[straight.indices[i]];
    EXPECT_NEAR(std::fabs(v.px), 1.0f, 1e-5f);
    EXPECT_NEAR(v.py, 0.0f, 1e-5f);
    EXPECT_GT(v.ny, 0.99f);
  }
  // The boxes: five faces each (no bottom), their tops at 0.4 m below, every 2 m along 100 m.
  EXPECT_EQ((detail.end - detail.first) / 6, 5u * 50);
  int tops = 0;
  for (size_t i = detail.first; i < detail.end; ++i) {
    const auto& v = straight.vertices[straight.indices[i]];
    tops += std::fabs(v.py + 0.4f) < 1e-4f && v.ny > 0.99f;
  }
  EXPECT_EQ(tops, 50 * 6);

  // On a curve the strip's edges keep their distance from the path.
  std::vector<Vec3> arc;
  for (int i = 0; i <= 40; ++i) {
    const float a = i * 0.02f;
    arc.push_back({200 * (1 - std::cos(a)), 0, 200 * std::sin(a)});
  }
  path.points = arc;
  path.repeats.clear();
  for (const auto& v : render::generatePath(path).vertices) {
    const float r = std::hypot(v.px - 200, v.pz);
    EXPECT_NEAR(std::fabs(r - 200), 1.0f, 0.01f);
  }
}

}  // namespace
