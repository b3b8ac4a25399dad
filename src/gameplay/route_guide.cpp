#include "gameplay/route_guide.h"

#include <algorithm>

namespace gameplay {

void RouteGuide::describe(engine::ClassBuilder<RouteGuide>& c) {
  using G = RouteGuide;
  using V = engine::Value;
  c.name("RouteGuide");
  c.field("train", &G::train);
  c.value("trainS", std::function<V(G&)>([](G& g) -> V { return double(g.trainS()); }));
  c.value("toFinish", std::function<V(G&)>([](G& g) -> V { return double(g.toFinish()); }));
  c.value("toStation", std::function<V(G&)>([](G& g) -> V {
            // -1 stands for none, as a real distance is not negative.
            if (auto m = g.toStation()) return double(*m);
            return -1.0;
          }));
  c.value("toSignal", std::function<V(G&)>([](G& g) -> V {
            if (auto a = g.toSignal()) return double(a->metres);
            return -1.0;
          }));
}

float RouteGuide::along(const engine::Vec3& p) const {
  const size_t points = std::min(route.size(), routeS.size());
  if (last_ && last_->p == p && last_->route == route.data() && last_->points == points) return last_->s;
  auto distance = [&](size_t i, float& t) {
    const engine::Vec3 a = route[i - 1], ab = route[i] - a;
    const float len2 = ab.x * ab.x + ab.z * ab.z;
    t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2 : 0;
    t = std::clamp(t, 0.f, 1.f);
    const engine::Vec3 q = a + ab * t;
    return (p.x - q.x) * (p.x - q.x) + (p.z - q.z) * (p.z - q.z);
  };
  // The segment found last time bounds the search: a segment whose box lies clearly further away
  // cannot be the nearest, so it is passed over without working out its foot. The walk keeps its
  // order, so the first of equally near segments still wins.
  float bound = 1e30f;
  if (last_ && last_->route == route.data() && last_->points == points && last_->segment >= 1 &&
      last_->segment < points) {
    float t = 0;
    bound = distance(last_->segment, t);
  }
  if (runsOf_ != route.data() || runsPoints_ != points ||
      (points > 0 && (runsEnds_[0] != route[0] || runsEnds_[1] != route[points - 1]))) {
    runs_.clear();
    for (size_t first = 0; first + 1 < points; first += kRun) {
      Run r{route[first].x, route[first].z, route[first].x, route[first].z};
      for (size_t k = first + 1; k <= std::min(first + kRun, points - 1); ++k) {
        r.minX = std::min(r.minX, route[k].x), r.maxX = std::max(r.maxX, route[k].x);
        r.minZ = std::min(r.minZ, route[k].z), r.maxZ = std::max(r.maxZ, route[k].z);
      }
      runs_.push_back(r);
    }
    runsOf_ = route.data();
    runsPoints_ = points;
    if (points > 0) runsEnds_[0] = route[0], runsEnds_[1] = route[points - 1];
  }
  // Whether a box lies clearly further than `limit` (a squared distance). The margin lies well above
  // the rounding of a foot's place, so only what cannot be the nearest is passed over.
  auto further = [&](float minX, float minZ, float maxX, float maxZ, float limit) {
    const float ox = std::max({minX - p.x, p.x - maxX, 0.f});
    const float oz = std::max({minZ - p.z, p.z - maxZ, 0.f});
    return ox * ox + oz * oz > limit * 1.001f + 0.01f;
  };
  float best = 0, bestD = 1e30f;
  size_t bestI = 0;
  for (size_t i = 1; i < points; ++i) {
    if ((i - 1) % kRun == 0) {
      const Run& r = runs_[(i - 1) / kRun];
      if (further(r.minX, r.minZ, r.maxX, r.maxZ, std::min(bound, bestD))) {
        i += kRun - 1;  // the loop's step takes it to the next run's first segment
        continue;
      }
    }
    const engine::Vec3& a = route[i - 1];
    const engine::Vec3& b = route[i];
    if (further(std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z), std::min(bound, bestD)))
      continue;
    float t = 0;
    const float d = distance(i, t);
    if (d < bestD) {
      bestD = d;
      bestI = i;
      best = routeS[i - 1] + (routeS[i] - routeS[i - 1]) * t;
    }
  }
  last_ = Found{p, route.data(), points, best, bestI};
  return best;
}

engine::Vec3 RouteGuide::pointAt(float s) const {
  const size_t n = std::min(route.size(), routeS.size());
  if (n == 0) return engine::Vec3(0);
  if (s <= routeS[0]) return route[0];
  const auto it = std::upper_bound(routeS.begin(), routeS.begin() + long(n), s);
  if (it == routeS.begin() + long(n)) return route[n - 1];
  const size_t i = size_t(it - routeS.begin());
  const float span = routeS[i] - routeS[i - 1];
  return route[i - 1] + (route[i] - route[i - 1]) * (span > 0 ? (s - routeS[i - 1]) / span : 0.f);
}

// Measures at once, so queries are right before the first update.
void RouteGuide::onStart() { onUpdate(); }

void RouteGuide::onUpdate() {
  // If the train is gone, the last place is kept.
  if (const engine::Object* t = train.tryGet()) s_ = along(t->position());
}

std::optional<float> RouteGuide::toStation() const {
  // Stations must be listed in route order, because the first one not yet passed is the answer.
  for (const Station& st : stations)
    if (s_ < st.s1) return std::max(0.f, st.s0 - s_);
  return std::nullopt;
}

std::optional<RouteGuide::Ahead> RouteGuide::toSignal() const {
  // Route order matters here too; a missing lamp counts as not red.
  for (const Signal& sg : signals)
    if (s_ < sg.s) {
      const engine::Object* red = sg.red.tryGet();
      return Ahead{sg.s - s_, red && red->activeSelf()};
    }
  return std::nullopt;
}

float RouteGuide::toFinish() const { return std::max(0.f, finishAt - s_); }

}  // namespace gameplay
