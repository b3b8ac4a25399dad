// Route geometry: the rail kit's pen lays the segments as polylines, starting the approach where it ends
// at the pattern's junction, which stands at the origin facing +z for every level of the pattern.
#include "content/level_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "gameplay/trigger_tags.h"
#include "platform/engine/portable_math.h"
#include "platform/rail/track_builder.h"

namespace content {

using engine::Vec3;

namespace {

constexpr float kDeg = float(M_PI) / 180.f;
constexpr float kCurveStep = 4 * kDeg;  // curves are laid in chords of at most this much turn, two at least

// Level files count a curve's turn in degrees, positive to the left; the pen turns in radians to the right.
float penTurn(const Segment& s) { return -s.angle * kDeg; }
int curveChords(float turn) { return std::max(2, int(std::ceil(std::fabs(turn) / kCurveStep))); }

Pose poseOf(const rail::TrackPen& pen) { return {pen.position, pen.heading}; }

// Continues `path` with `more`, which starts where `path` ends.
void extend(std::vector<Vec3>& path, const std::vector<Vec3>& more) {
  path.insert(path.end(), more.begin() + (path.empty() ? 0 : 1), more.end());
}

struct Reroute {
  int traffic, left;  // the closed line and the bypass
  Pose start;
  FreightSpec freight;
};

// The pieces of one level as they are laid: the route's in driving order, the reroutes met on the way.
struct LaidPieces {
  std::vector<PieceLayout>& pieces;
  std::vector<int>& order;
  std::vector<Reroute>& reroutes;
  const std::string& prefix;

  int add(const std::string& name, bool onRoute) {
    pieces.push_back({});
    pieces.back().name = prefix + name + " " + std::to_string(pieces.size());
    if (onRoute) order.push_back(int(pieces.size()) - 1);
    return int(pieces.size()) - 1;
  }

  // Lays `segs` from `pen` onward, the pen following; returns the last running piece.
  int lay(rail::TrackPen& pen, const std::vector<Segment>& segs) {
    int cur = add("Track", true);
    pieces[size_t(cur)].points.push_back(pen.position);
    for (const Segment& s : segs) {
      switch (s.kind) {
        case Segment::Kind::Straight:
          extend(pieces[size_t(cur)].points, pen.straight(s.length));
          break;
        case Segment::Kind::Curve: {
          const float turn = penTurn(s);
          extend(pieces[size_t(cur)].points, pen.curveInChords(s.radius, turn, curveChords(turn)));
          break;
        }
        case Segment::Kind::Reroute: {
          const int traffic = add("ClosedLine", false);
          const int left = add("Bypass", true);
          reroutes.push_back({traffic, left, poseOf(pen), s.freight});
          // The closed line veers right, away from the bypass, so its buffer stays clear of the running line.
          rail::TrackPen closed = pen;
          auto& tp = pieces[size_t(traffic)];
          tp.points = closed.shift(kRerouteLength, kClosedShift);
          extend(tp.points, closed.straight(kClosedLine - kRerouteLength));
          tp.previous = {cur};
          auto& lp = pieces[size_t(left)];
          lp.points = pen.shift(kRerouteLength, -kRerouteShift);
          lp.previous = {cur};
          lp.active = false;  // the closed line is set until the signal reroutes
          pieces[size_t(cur)].next = {traffic, left};
          const int run = add("Track", true);
          pieces[size_t(left)].next = {run};
          pieces[size_t(run)].previous = {left};
          pieces[size_t(run)].points.push_back(pen.position);
          cur = run;
          break;
        }
      }
    }
    return cur;
  }
};

PieceLayout branch(const std::string& array, int slot, bool wrong) {
  PieceLayout p;
  p.name = array + "[" + std::to_string(slot) + "]";
  rail::TrackPen pen{{0, 0, kJunctionEntry}, 0};
  const float shift = array == "LeftLane" ? -kBranchSpread : array == "RightLane" ? kBranchSpread : 0;
  p.points = pen.shift(kJunctionBranch, shift);
  if (wrong) extend(p.points, pen.straight(kDeadEnd));
  p.active = wrong;  // the way to the finish starts switched off: the lever has to be thrown
  return p;
}

ZoneLayout zoneAt(const LevelLayout& l, const std::string& name, const std::string& tag, float s0, float s1) {
  ZoneLayout z;
  z.name = name;
  z.tag = tag;
  z.s = s0;
  z.pose = l.at(0.5f * (s0 + s1));
  z.pose.pos.y = 2.5f;
  z.size = {10, 6, std::max(4.f, s1 - s0)};
  return z;
}

}  // namespace

Vec3 Pose::forward() const { return rail::TrackPen{pos, heading}.direction(); }
Vec3 Pose::right() const { return rail::TrackPen{pos, heading}.right(); }
engine::Quat Pose::rotation() const { return engine::fromEuler({0, heading / kDeg, 0}); }

RouteMarks routeMarks(const LevelSpec& level, bool hasJunction) {
  RouteMarks m;
  float s = 0;
  for (auto* list : {&level.approach, &level.after}) {
    if (list == &level.after && hasJunction) {
      m.junctionStart = s;
      m.turnTrain = s + kJunctionEntry / 2;
      s += kJunctionEntry + kJunctionBranch;
      m.junctionEnd = s;
    }
    for (const Segment& seg : *list) {
      if (seg.kind == Segment::Kind::Reroute) m.reroutes.push_back({s, s + seg.length});
      s += seg.length;
    }
  }
  m.length = s;
  return m;
}

SiteLayout buildSite(const JunctionSpec& j) {
  SiteLayout site;
  site.leftIsRight = j.leftIsRight;
  site.entry.name = "JunctionEntry";
  site.entry.points = rail::TrackPen{}.straight(kJunctionEntry);
  site.left = branch(j.left.array, j.left.slot, !j.leftIsRight);
  site.right = branch(j.right.array, j.right.slot, j.leftIsRight);
  const PieceLayout& wrong = j.leftIsRight ? site.right : site.left;
  site.turnTrain.name = "TurnTrain";
  site.turnTrain.tag = gameplay::tags::kTurnTrain;
  site.turnTrain.pose.pos = {0, 2.5f, kJunctionEntry / 2};
  site.turnTrain.size = {10, 6, 8};
  site.turnTrain.s = kJunctionEntry / 2 - 4;
  site.deadEnd.name = "DeadEnd";
  site.deadEnd.tag = gameplay::tags::kGameOver;
  site.deadEnd.pose.pos = wrong.points.back() + Vec3(0, 2.5f, -17);
  site.deadEnd.size = {10, 6, 26};
  site.buffer.pos = wrong.points.back();
  return site;
}

Pose LevelLayout::at(float s) const {
  Pose p;
  if (route.size() < 2) return p;
  s = std::clamp(s, 0.f, length);
  size_t i = size_t(std::upper_bound(routeS.begin(), routeS.end(), s) - routeS.begin());
  i = std::clamp<size_t>(i, 1, route.size() - 1);
  const float seg = routeS[i] - routeS[i - 1];
  const float t = seg > 0 ? (s - routeS[i - 1]) / seg : 0;
  p.pos = route[i - 1] + (route[i] - route[i - 1]) * t;
  const Vec3 d = route[i] - route[i - 1];
  p.heading = engine::pm::atan2(d.x, d.z);
  return p;
}

float LevelLayout::progress(const Vec3& p, float hint) const {
  float best = hint, bestD = 1e30f;
  const float lo = hint - 80, hi = hint + 250;
  size_t i = size_t(std::max<long>(1, long(std::lower_bound(routeS.begin(), routeS.end(), lo) - routeS.begin())));
  for (; i < route.size() && routeS[i - 1] <= hi; ++i) {
    const Vec3 a = route[i - 1], b = route[i];
    const Vec3 ab = b - a;
    const float len2 = ab.x * ab.x + ab.z * ab.z;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2 : 0;
    t = std::clamp(t, 0.f, 1.f);
    const Vec3 q = a + ab * t;
    const float d = (p.x - q.x) * (p.x - q.x) + (p.z - q.z) * (p.z - q.z);
    if (d < bestD) {
      bestD = d;
      best = routeS[i - 1] + (routeS[i] - routeS[i - 1]) * t;
    }
  }
  return best;
}

namespace {

// What laying the track leaves for the later steps: the route's pieces in driving order, the reroutes
// met on the way, the pattern's junction.
struct LaidTrack {
  std::vector<int> order;
  std::vector<Reroute> reroutes;
  std::optional<SiteLayout> site;
};

// Lays the approach, ending at the junction's entry when the pattern has one, and the route after it.
LaidTrack layTrack(const PatternSpec& pattern, const LevelSpec& spec, LevelLayout& l) {
  LaidTrack t;
  const std::string prefix = "L" + std::to_string(spec.level) + " ";
  LaidPieces laid{l.pieces, t.order, t.reroutes, prefix};
  rail::TrackPen pen;
  if (pattern.junction) {
    // The approach ends at the junction's entry, at the origin facing +z: lay it once from the origin to
    // see where it ends, then from the start that brings that end onto the junction.
    std::vector<PieceLayout> scratchPieces;
    std::vector<int> scratchOrder;
    std::vector<Reroute> scratchReroutes;
    LaidPieces{scratchPieces, scratchOrder, scratchReroutes, prefix}.lay(pen, spec.approach);
    pen = rail::TrackPen{}.relativeTo(pen);
  }
  l.approachLast = laid.lay(pen, spec.approach);
  if (pattern.junction) {
    t.site = buildSite(*pattern.junction);
    const PieceLayout& good = t.site->leftIsRight ? t.site->left : t.site->right;
    rail::TrackPen after{good.points.back(), 0};
    l.afterFirst = int(l.pieces.size());
    laid.lay(after, spec.after);
  }
  return t;
}

// The route to the finish, through the junction's right branch; returns where each piece starts along it.
std::vector<float> traceRoute(LevelLayout& l, const LaidTrack& t) {
  auto append = [&](const std::vector<Vec3>& pts) {
    for (const Vec3& p : pts) {
      if (!l.route.empty()) {
        const Vec3 d = p - l.route.back();
        const float len = std::sqrt(d.x * d.x + d.z * d.z);
        if (len < 1e-3f) continue;
        l.routeS.push_back(l.routeS.back() + len);
      } else {
        l.routeS.push_back(0);
      }
      l.route.push_back(p);
    }
  };
  std::vector<float> pieceStart(l.pieces.size(), -1);
  for (int idx : t.order) {
    if (t.site && idx == l.afterFirst) {
      l.junctionStart = l.routeS.back();
      append(t.site->entry.points);
      l.switchAt = l.routeS.back();
      append((t.site->leftIsRight ? t.site->left : t.site->right).points);
      l.junctionEnd = l.routeS.back();
    }
    pieceStart[size_t(idx)] = l.route.empty() ? 0 : l.routeS.back();
    append(l.pieces[size_t(idx)].points);
  }
  l.length = l.routeS.back();
  l.start = l.at(kStartOffset);
  l.finishAt = l.length - kFinishRun;
  return pieceStart;
}

// Zones along the route: the stations, the finish and its buffer, the tutorial's marks.
void placeZones(LevelLayout& l, const LevelSpec& spec) {
  for (size_t i = 0; i < spec.stations.size(); ++i) {
    const StationSpec& st = spec.stations[i];
    l.zones.push_back(
        zoneAt(l, "Station " + std::to_string(i + 1), gameplay::tags::kStation, st.at, st.at + st.length));
    StationLayout sl;
    sl.s0 = st.at;
    sl.s1 = st.at + st.length;
    sl.mid = l.at(st.at + st.length / 2);
    sl.length = st.length;
    sl.side = st.side;
    l.stations.push_back(sl);
  }
  l.zones.push_back(zoneAt(l, "Finish", gameplay::tags::kFinish, l.finishAt, l.length - 20));
  l.buffers.push_back(l.at(l.length));
  if (spec.stopTutorial) {
    l.stopTutorial = *spec.stopTutorial;
    l.zones.push_back(zoneAt(l, "StopTutorial", gameplay::tags::kStopTutorial, l.stopTutorial, l.stopTutorial + 6));
  }
  if (spec.turnHand) {
    l.turnHand = *spec.turnHand;
    l.zones.push_back(zoneAt(l, "TurnHand", gameplay::tags::kTurnHand, l.turnHand, l.turnHand + 6));
  }
}

// Signals beside the line with their goods trains: plain ones where the file puts them, one at each reroute.
void placeSignals(LevelLayout& l, const LevelSpec& spec, const LaidTrack& t, const std::vector<float>& pieceStart) {
  auto crossing = [&](SignalLayout& sg, const Pose& cross) {
    sg.crossing = cross.pos;
    sg.crossDir = cross.right();
    sg.zone = cross.pos + sg.crossDir * (sg.freight.length + 8) + Vec3(0, 2.5f, 0);
  };
  for (const SignalSpec& s : spec.signals) {
    SignalLayout sg;
    sg.s = s.at;
    sg.freight = s.freight;
    sg.post = l.at(s.at);
    sg.post.pos += sg.post.right() * 3.5f;
    crossing(sg, l.at(s.at + s.gap));
    l.signals.push_back(sg);
  }
  for (const auto& r : t.reroutes) {
    SignalLayout sg;
    sg.s = pieceStart[size_t(r.left)];
    sg.freight = r.freight;
    sg.trafficPiece = r.traffic;
    sg.leftPiece = r.left;
    sg.post = r.start;
    sg.post.pos += r.start.forward() * -4.f + r.start.right() * 3.5f;
    Pose cross = r.start;
    cross.pos += r.start.forward() * (kRerouteLength / 2) + r.start.right() * (kClosedShift / 2);
    crossing(sg, cross);
    l.signals.push_back(sg);
    // The closed line ends at a buffer; running into it is as bad as meeting the goods train.
    ZoneLayout z;
    z.name = "ClosedLineEnd";
    z.tag = gameplay::tags::kGameOver;
    z.pose = r.start;
    z.pose.pos += r.start.forward() * (kClosedLine - 17) + r.start.right() * kClosedShift + Vec3(0, 2.5f, 0);
    z.size = {6, 6, 26};
    l.zones.push_back(z);
    Pose b = r.start;
    b.pos += r.start.forward() * kClosedLine + r.start.right() * kClosedShift;
    l.buffers.push_back(b);
  }
  // Ties broken by place: the page's standard library and the desktop's order equal keys each their own way.
  std::sort(l.signals.begin(), l.signals.end(), [](auto& a, auto& b) {
    return a.s != b.s                     ? a.s < b.s
           : a.post.pos.x != b.post.pos.x ? a.post.pos.x < b.post.pos.x
                                          : a.post.pos.z < b.post.pos.z;
  });
}

// Trees beside the line, kept off the goods lines and the junction.
void plantTrees(LevelLayout& l) {
  for (float s = 40; s < l.length; s += 130) {
    const int k = int(s / 130);
    const float side = (k % 2) ? 1.f : -1.f;
    bool clear = true;
    for (auto& sg : l.signals) clear = clear && std::fabs(s - sg.s) > 120;
    if (l.junctionStart >= 0) clear = clear && (s < l.junctionStart - 20 || s > l.junctionEnd + 60);
    if (!clear) continue;
    Pose t = l.at(s);
    t.pos += t.right() * (side * (26.f + float((k * 13) % 30)));
    t.heading = float(k);
    l.trees.push_back(t);
  }
}

}  // namespace

LevelLayout buildLayout(const PatternSpec& pattern, const LevelSpec& spec) {
  LevelLayout l;
  l.level = spec.level;
  l.timeLimit = spec.timeLimit;
  const LaidTrack track = layTrack(pattern, spec, l);
  const std::vector<float> pieceStart = traceRoute(l, track);
  placeZones(l, spec);
  placeSignals(l, spec, track, pieceStart);  // after the zones: the finish's buffer comes first
  plantTrees(l);                             // after the signals, whose goods lines they keep clear of
  return l;
}

const LevelLayout& layoutOf(int n) {
  // Worked out on first use: every reload of the gameplay scene and the autopilot share them.
  static std::vector<std::optional<LevelLayout>> cache(levelCatalogue().total());
  const LevelSet& set = levels();
  auto& slot = cache.at(size_t(n - 1));
  if (!slot) slot = buildLayout(set.patternOf(n), set.level(n));
  return *slot;
}

}  // namespace content
