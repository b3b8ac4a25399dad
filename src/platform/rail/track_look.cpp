// The track's cross-section: the rail heads at the path's height, the ballast and sleepers below.
#include "platform/rail/track_look.h"

namespace rail {

engine::PathMesh& showTrack(TrackPiece& piece, const engine::Vec4& tint) {
  engine::Object& o = piece.object();
  auto* found = o.find<engine::PathMesh>();
  engine::PathMesh& path = found ? *found : o.add<engine::PathMesh>();
  using Strip = engine::PathMesh::Strip;
  const engine::Vec3 ballast{0.47f, 0.44f, 0.4f}, head{0.78f, 0.78f, 0.8f}, web{0.42f, 0.36f, 0.32f};
  // Ballast: a flat top and two slopes, lit as if rounder than they are.
  path.strips = {Strip{{-1.6f, -0.2f}, {1.6f, -0.2f}, {0, 1}, ballast},
                 Strip{{-1.6f, -0.2f}, {-2.3f, -0.5f}, {-2, 1}, ballast},
                 Strip{{1.6f, -0.2f}, {2.3f, -0.5f}, {2, 1}, ballast}};
  // Rails: head on top and two sides, mitred at each point.
  for (const float side : {-1.0f, 1.0f}) {
    const float c = side * kRailOffset;
    path.strips.push_back({{c - 0.036f, 0}, {c + 0.036f, 0}, {0, 1}, head});
    path.strips.push_back({{c + 0.036f, 0}, {c + 0.036f, -0.15f}, {1, 0}, web});
    path.strips.push_back({{c - 0.036f, 0}, {c - 0.036f, -0.15f}, {-1, 0}, web});
  }
  // Sleepers every 0.65 m; further than 250 m they are under a pixel wide and the rails carry the line.
  path.repeats = {{0.65f, {1.3f, 0.05f, 0.13f}, 0.17f, {0.34f, 0.25f, 0.18f}}};
  path.detailReach = 250;
  path.color = tint;
  path.points = piece.points;
  ++path.revision;
  return path;
}

}  // namespace rail
