#include "content/level_scenery.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace content {

namespace {

using engine::Vec3;
using engine::Vec4;
using Kind = ScenerySpec::Kind;

constexpr float kPi = 3.14159265f;

// The same level always gets the same scenery: a hash of the level and a running number.
float hash01(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u + 0x9e3779b9u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

class Placer {
 public:
  Placer(const LevelLayout& l, const LevelSpec& spec) : l_(l), spec_(spec) {}

  /// Whether lineside scenery may stand at `s`: clear of the goods lines that cross the line behind
  /// signals, of the junction's branches, of the platforms and of the line's own structures.
  bool clear(float s) const {
    for (const SignalLayout& sg : l_.signals)
      if (s > sg.s - 60 && s < sg.s + 230) return false;
    return open(s);
  }
  /// Whether open-line scenery may stand at `s`: as `clear`, but the signals' stretches are judged apart.
  bool open(float s) const {
    if (l_.junctionStart >= 0 && s > l_.junctionStart - 20 && s < l_.junctionEnd + 90) return false;
    for (const StationLayout& st : l_.stations)
      if (s > st.s0 - 15 && s < st.s1 + 15) return false;
    for (const ScenerySpec& sc : spec_.scenery)
      if ((sc.kind == Kind::Bridge || sc.kind == Kind::Tunnel) && s > sc.at - 25 && s < sc.at + sc.length + 25)
        return false;
    return s > 0 && s < l_.length;
  }
  /// Along the line at `s`, `offset` metres to its right (negative: left).
  Pose beside(float s, float offset) const {
    Pose p = l_.at(s);
    p.pos += p.right() * offset;
    p.pos.y = 0;
    return p;
  }

  SceneryLayout out;
  int n = 0;  // running number for the hash
  float rnd() { return hash01(spec_.level, n++); }

  void add(const char* mesh, Pose pose, Vec3 scale, Vec4 color = {1, 1, 1, 1},
           PropLayout::Tint tint = PropLayout::Tint::None) {
    out.props.push_back({mesh, pose, scale, color, tint});
  }

 private:
  const LevelLayout& l_;
  const LevelSpec& spec_;
};

std::vector<int> sides(int side) { return side == 0 ? std::vector<int>{-1, 1} : std::vector<int>{side}; }

void forest(Placer& p, const ScenerySpec& sc, const char* tree) {
  for (int side : sides(sc.side))
    for (float s = sc.at; s < sc.at + sc.length; s += 9) {
      if (!p.clear(s)) continue;
      for (int row = 0; row < 3; ++row) {
        Pose t = p.beside(s + 6 * p.rnd(), float(side) * (15 + 12 * float(row) + 7 * p.rnd()));
        t.heading = 2 * kPi * p.rnd();
        const float k = 0.75f + 0.6f * p.rnd();
        p.add(tree, t, {k, k * (0.9f + 0.25f * p.rnd()), k}, {1, 1, 1, 1}, PropLayout::Tint::Leaf);
      }
    }
}

void field(Placer& p, const ScenerySpec& sc) {
  constexpr float kChunk = 30, kWidth = 60, kNear = 12;
  for (int side : sides(sc.side)) {
    const float shade = 0.85f + 0.3f * p.rnd();
    for (float s = sc.at; s + kChunk / 2 < sc.at + sc.length; s += kChunk) {
      if (!p.clear(s + kChunk / 2)) continue;
      Pose f = p.beside(s + kChunk / 2, float(side) * (kNear + kWidth / 2));
      f.pos.y = -0.03f;
      p.add("field", f, {kWidth, 1, kChunk + 0.6f}, {shade, shade, shade, 1}, PropLayout::Tint::Crop);
      for (float u = 0; u < kChunk; u += 4) {
        Pose post = p.beside(s + u + 2, float(side) * (kNear - 0.8f));
        p.add("fence", post, {1, 1, 4.05f});
      }
    }
  }
}

void town(Placer& p, const ScenerySpec& sc, const LevelLayout& l) {
  const float mid = sc.at + sc.length / 2;
  for (int side : sides(sc.side))
    for (int row = 0; row < 2; ++row)
      for (float s = sc.at; s < sc.at + sc.length; s += 15 + 6 * p.rnd()) {
        if (std::fabs(s - mid) < 14 || !p.clear(s)) continue;
        if (p.rnd() < 0.15f) continue;  // a garden
        Pose h = p.beside(s, float(side) * (17 + 15 * float(row) + 3 * p.rnd()));
        h.heading += side > 0 ? -kPi / 2 : kPi / 2;  // the front door faces the line
        const Vec3 size{8 + 4 * p.rnd(), 6 + 4 * p.rnd() + 3 * float(row), 8 + 4 * p.rnd()};
        const float k = 0.8f + 0.3f * p.rnd();
        p.add("house-lit", h, size, {k, k * (0.9f + 0.15f * p.rnd()), k * (0.85f + 0.2f * p.rnd()), 1},
              PropLayout::Tint::Wall);
      }
  // The road across the line at the middle of the town, with street lamps along it.
  Pose road = l.at(mid);
  road.pos.y = -0.02f;
  road.heading += kPi / 2;
  p.add("road", road, {7, 1, 400});
  for (float u : {-60.f, -25.f, 25.f, 60.f}) {
    Pose lamp = road;
    lamp.pos += road.forward() * u + road.right() * 4.5f;
    lamp.heading = road.heading - kPi / 2;
    p.add("lamp-post", lamp, {1, 1, 1});
  }
  p.out.crossings.push_back({mid, l.at(mid)});
}

void bridge(Placer& p, const ScenerySpec& sc, const LevelLayout& l) {
  for (float s = sc.at; s < sc.at + sc.length; s += 5) {
    Pose d = l.at(s + 2.5f);
    d.pos.y = 0;
    p.add("bridge", d, {1, 1, 5.05f});
  }
  // What it spans: a river between its banks or a dry valley, crossing the line at right angles.
  Pose gap = l.at(sc.at + sc.length / 2);
  gap.pos.y = 0;
  gap.heading += kPi / 2;
  const float width = std::max(10.f, sc.length - 12);
  const float depth = sc.water ? 4.f : 16.f;
  p.add(sc.water ? "water" : "valley", gap, {width, depth, 700});
  for (float s = sc.at + 25; s < sc.at + sc.length - 12; s += 25) {
    Pose pier = l.at(s);
    pier.pos.y = -1.6f;
    p.add("pier", pier, {3, depth, 2.5f});
  }
}

void tunnel(Placer& p, const ScenerySpec& sc, const LevelLayout& l) {
  std::vector<Vec3> line;
  for (float s = sc.at; s < sc.at + sc.length; s += 5) {
    Pose t = l.at(s + 2.5f);
    t.pos.y = 0;
    p.add("tunnel", t, {1, 1, 5.05f});
    p.add("tunnel-hill", t, {1, 1, 5.05f}, {1.05f, 1.05f, 1.05f, 1}, PropLayout::Tint::Ground);
    Vec3 c = l.at(s).pos;
    c.y = 0;
    line.push_back(c);
  }
  Vec3 end = l.at(sc.at + sc.length).pos;
  end.y = 0;
  line.push_back(end);
  p.out.tunnels.push_back(std::move(line));
  Pose in = l.at(sc.at), out = l.at(sc.at + sc.length);
  in.pos.y = out.pos.y = 0;
  in.heading += kPi;  // each mouth faces away from the bore
  for (const Pose& mouth : {in, out}) {
    p.add("portal", mouth, {1, 1, 1});
    p.add("portal-face", mouth, {1, 1, 1}, {1, 1, 1, 1}, PropLayout::Tint::Ground);
  }
}

/// Where rails run: every piece of the level, the junction's and the goods lines, on a grid of 8 m cells,
/// so that what stands beside one stretch of line never lands on another.
class RailCells {
 public:
  explicit RailCells(const LevelLayout& l, const LevelSpec& spec) {
    for (const PieceLayout& piece : l.pieces) addLine(piece.points);
    const PatternSpec& pattern = levels().patternOf(spec.level);
    if (pattern.junction) {
      const SiteLayout site = buildSite(*pattern.junction);
      for (const PieceLayout* piece : {&site.entry, &site.left, &site.right}) addLine(piece->points);
    }
    for (const SignalLayout& sg : l.signals) {
      const float reach = 3 * sg.freight.length + 40;
      addLine({sg.crossing - sg.crossDir * reach, sg.crossing + sg.crossDir * reach});
    }
  }
  /// Whether anything `radius` metres round `p` on the ground comes within 6 m of a rail.
  bool near(const Vec3& p, float radius) const {
    const int r = int(std::ceil((radius + 6) / kCell));
    const int cx = cell(p.x), cz = cell(p.z);
    for (int i = -r; i <= r; ++i)
      for (int j = -r; j <= r; ++j)
        if (cells_.count(key(cx + i, cz + j))) return true;
    return false;
  }

 private:
  static constexpr float kCell = 8;
  static int cell(float v) { return int(std::floor(v / kCell)); }
  static int64_t key(int x, int z) { return (int64_t(x) << 32) ^ uint32_t(z); }
  void addLine(const std::vector<Vec3>& pts) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec3 a = pts[i], b = pts[i + 1];
      const int steps = std::max(1, int(glm::length(b - a) / (kCell / 2)));
      for (int k = 0; k <= steps; ++k) {
        const Vec3 q = a + (b - a) * (float(k) / float(steps));
        cells_.insert(key(cell(q.x), cell(q.z)));
      }
    }
  }
  std::unordered_set<int64_t> cells_;
};

/// Whether one of the level file's forests, fields or towns already stands on that side at `s`.
bool entryCovers(const LevelSpec& spec, float s, int side) {
  for (const ScenerySpec& sc : spec.scenery) {
    const bool lineside = sc.kind == Kind::Forest || sc.kind == Kind::Field || sc.kind == Kind::Town;
    if (lineside && (sc.side == 0 || sc.side == side) && s > sc.at - 30 && s < sc.at + sc.length + 30) return true;
  }
  return false;
}

/// The open line between the level file's entries: knolls, rocks, bushes and clumps of the pattern's
/// trees on either side, so that no stretch of the line runs through an empty plain. Off the platforms,
/// the junction, the signals' view and goods lines, and every rail.
void openLine(Placer& p, const LevelLayout& l, const LevelSpec& spec, const char* tree) {
  const RailCells rails(l, spec);
  auto signalClear = [&](float s) {
    for (const SignalLayout& sg : l.signals) {
      // The driver's view of the lamp and the goods line across the track are kept clear (a reroute's
      // closed line, which veers off, is a rail like any other).
      const float cross = l.progress(sg.crossing, sg.s + sg.freight.length);
      if (s > sg.s - 70 && s < cross + 30) return false;
    }
    return true;
  };
  auto place = [&](const char* mesh, float s, float aside, float radius, Vec3 scale, Vec4 color,
                   PropLayout::Tint tint) {
    Pose at = p.beside(s, aside);
    if (rails.near(at.pos, radius)) return;
    at.heading = 2 * kPi * p.rnd();
    p.add(mesh, at, scale, color, tint);
  };
  for (float s = 45; s < l.length - 30; s += 30 + 20 * p.rnd()) {
    if (!p.open(s) || !signalClear(s)) continue;
    for (int side : {-1, 1}) {
      if (entryCovers(spec, s, side)) continue;
      const float f = float(side), pick = p.rnd();
      if (pick < 0.3f) {
        const int n = 2 + int(3 * p.rnd());
        const float centre = 20 + 25 * p.rnd();
        for (int i = 0; i < n; ++i) {
          const float k = 0.7f + 0.5f * p.rnd();
          place(tree, s + 12 * (p.rnd() - 0.5f), f * (centre + 10 * (p.rnd() - 0.5f)), 3.5f * k, {k, k, k},
                {1, 1, 1, 1}, PropLayout::Tint::Leaf);
        }
      } else if (pick < 0.6f) {
        const int n = 2 + int(2 * p.rnd());
        for (int i = 0; i < n; ++i) {
          const float k = 1.6f + 1.6f * p.rnd();
          place("bush", s + 10 * (p.rnd() - 0.5f), f * (10 + 22 * p.rnd()), k, {k, k * 0.8f, k}, {1, 1, 1, 1},
                PropLayout::Tint::Leaf);
        }
      } else if (pick < 0.85f) {
        const int n = 1 + int(3 * p.rnd());
        for (int i = 0; i < n; ++i) {
          const float k = 0.8f + 2.2f * p.rnd();
          place("rock", s + 10 * (p.rnd() - 0.5f), f * (9 + 26 * p.rnd()), k, {k, k * (0.6f + 0.5f * p.rnd()), k},
                {1, 1, 1, 1}, PropLayout::Tint::None);
        }
      }
      // A low knoll or dune farther out, lighter or darker than the plain round it.
      if (p.rnd() < 0.45f) {
        const float w = 30 + 40 * p.rnd(), shade = 0.8f + 0.45f * p.rnd();
        place("hill", s, f * (45 + w / 2 + 30 * p.rnd()), w * 0.62f,
              {w, 2.5f + 5 * p.rnd(), w * (0.7f + 0.6f * p.rnd())}, {shade, shade, shade, 1}, PropLayout::Tint::Ground);
      }
    }
  }
}

}  // namespace

SceneryLayout sceneryOf(const LevelLayout& l, const LevelSpec& spec, const char* tree) {
  Placer p(l, spec);
  for (const ScenerySpec& sc : spec.scenery) {
    switch (sc.kind) {
      case Kind::Forest:
        forest(p, sc, tree);
        break;
      case Kind::Field:
        field(p, sc);
        break;
      case Kind::Town:
        town(p, sc, l);
        break;
      case Kind::Bridge:
        bridge(p, sc, l);
        break;
      case Kind::Tunnel:
        tunnel(p, sc, l);
        break;
    }
  }
  // The single trees of the open line.
  for (size_t i = 0; i < l.trees.size(); ++i) {
    const float k = 0.8f + 0.15f * float(i % 5);
    p.add(tree, l.trees[i], {k, k, k}, {1, 1, 1, 1}, PropLayout::Tint::Leaf);
  }
  openLine(p, l, spec, tree);
  // Telegraph poles on the left of the line, where nothing else stands.
  for (float s = 30; s < l.length - 20; s += 50)
    if (p.clear(s)) p.add("pole", p.beside(s, -4.6f), {1, 1, 1});
  // People waiting along each platform, a shelter at its middle.
  for (const StationLayout& st : l.stations) {
    const float side = float(st.side);
    Pose shelter = p.beside((st.s0 + st.s1) / 2, side * 5.6f);
    shelter.pos.y = 1.1f;
    shelter.heading += side > 0 ? 0 : kPi;
    p.add("shelter", shelter, {2.2f, 2.8f, 6});
    const int people = 4 + int(8 * p.rnd());
    for (int i = 0; i < people; ++i) {
      Pose who = p.beside(st.s0 + 8 + (st.s1 - st.s0 - 16) * p.rnd(), side * (4.2f + 2.2f * p.rnd()));
      who.pos.y = 1.1f;
      who.heading += side > 0 ? -kPi / 2 : kPi / 2;  // facing the line
      const float h = 0.92f + 0.16f * p.rnd();
      p.add("person", who, {h, h, h}, {p.rnd(), p.rnd(), p.rnd(), 1}, PropLayout::Tint::Coat);
    }
    for (float s = st.s0 + 10; s < st.s1; s += 30) {
      Pose lamp = p.beside(s, side * 6.6f);
      lamp.pos.y = 1.1f;
      lamp.heading += side > 0 ? -kPi / 2 : kPi / 2;
      p.add("lamp-post", lamp, {1, 1, 1});
    }
  }
  return p.out;
}

}  // namespace content
