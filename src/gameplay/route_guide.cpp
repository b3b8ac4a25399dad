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
  float best = 0, bestD = 1e30f;
  for (size_t i = 1; i < route.size() && i < routeS.size(); ++i) {
    const engine::Vec3 a = route[i - 1], ab = route[i] - a;
    const float len2 = ab.x * ab.x + ab.z * ab.z;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2 : 0;
    t = std::clamp(t, 0.f, 1.f);
    const engine::Vec3 q = a + ab * t;
    const float d = (p.x - q.x) * (p.x - q.x) + (p.z - q.z) * (p.z - q.z);
    if (d < bestD) {
      bestD = d;
      best = routeS[i - 1] + (routeS[i] - routeS[i - 1]) * t;
    }
  }
  last_ = Found{p, route.data(), points, best};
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

void RouteGuide::onStart() { onUpdate(); }

void RouteGuide::onUpdate() {
  if (const engine::Object* t = train.tryGet()) s_ = along(t->position());
}

std::optional<float> RouteGuide::toStation() const {
  for (const Station& st : stations)
    if (s_ < st.s1) return std::max(0.f, st.s0 - s_);
  return std::nullopt;
}

std::optional<RouteGuide::Ahead> RouteGuide::toSignal() const {
  for (const Signal& sg : signals)
    if (s_ < sg.s) {
      const engine::Object* red = sg.red.tryGet();
      return Ahead{sg.s - s_, red && red->activeSelf()};
    }
  return std::nullopt;
}

float RouteGuide::toFinish() const { return std::max(0.f, finishAt - s_); }

}  // namespace gameplay
