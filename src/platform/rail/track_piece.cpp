// Track pieces: arc-length lookups on the polyline; cached once, then allocation-free.
#include "platform/rail/track_piece.h"

#include <algorithm>
#include <limits>

#include "platform/engine/render_components.h"

namespace rail {

void TrackPiece::describe(engine::ClassBuilder<TrackPiece>& c) {
  c.name("TrackPiece");
  c.field("next", &TrackPiece::next);
  c.field("previous", &TrackPiece::previous);
  c.value("length", std::function<engine::Value(TrackPiece&)>(
                        [](TrackPiece& t) -> engine::Value { return static_cast<double>(t.length()); }));
}

void TrackPiece::onCreate() { rebuild(); }

// Entry i of cumulative_ is the path length from the start to point i, so points at z = 0, 3 and 7
// give 0, 3, 7. The values never decrease, which the binary search in segmentAt relies on.
void TrackPiece::rebuild() {
  cumulative_.resize(points.size());
  float total = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) total += glm::length(points[i] - points[i - 1]);
    cumulative_[i] = total;
  }
  // The drawn track follows (track_look.h).
  if (auto* path = object().find<engine::PathMesh>(); path && path->points != points) {
    // Points and revision change together, and only when the points differ, so rebuilding an
    // unchanged piece leaves the mesh's revision alone.
    path->points = points;
    ++path->revision;
  }
}

// A const lookup can therefore write: it may fill the cache and update the drawn path as well.
void TrackPiece::ensureBuilt() const {
  // Content may fill `points` after the component was created; the first lookup catches up.
  if (cumulative_.size() != points.size()) const_cast<TrackPiece*>(this)->rebuild();
}

float TrackPiece::length() const {
  ensureBuilt();
  return cumulative_.empty() ? 0.0f : cumulative_.back();
}

size_t TrackPiece::segmentAt(float s) const {
  ensureBuilt();
  if (points.size() < 2) return 0;
  // The segment [i, i+1] with cumulative_[i] <= s < cumulative_[i+1]; the last one takes the end.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
  // With lengths 0, 3, 7, s = 3 finds the entry 7 and gives segment 1. At s = 7 the search runs
  // off the end and gives 2, which the next line brings back to 1. An s below 0 gives segment 0.
  size_t i = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
  if (i >= points.size() - 1) i = points.size() - 2;
  // Zero-length segments have no direction: step over them.
  while (i + 1 < points.size() - 1 && cumulative_[i + 1] - cumulative_[i] <= 0) ++i;
  return i;
}

engine::Vec3 TrackPiece::pointAt(float s) const {
  if (points.empty()) return object().position();
  if (points.size() == 1) return points[0];
  const float len = length();
  // length() has already brought the cache up to date, so the clamp and the reads of cumulative_
  // below match the current number of points.
  s = std::clamp(s, 0.0f, len);
  const size_t i = segmentAt(s);
  const float span = cumulative_[i + 1] - cumulative_[i];
  // segmentAt cannot step past the last segment, so a repeated final point still arrives here with
  // no span; returning the point avoids dividing by zero.
  if (span <= 0) return points[i];
  const float u = (s - cumulative_[i]) / span;
  return points[i] + (points[i + 1] - points[i]) * u;
}

engine::Vec3 TrackPiece::tangentAt(float s) const {
  if (points.size() < 2) return engine::kForward;
  const size_t i = segmentAt(std::clamp(s, 0.0f, length()));
  const engine::Vec3 d = points[i + 1] - points[i];
  const float l = glm::length(d);
  return l > 0 ? d / l : engine::kForward;
}

float TrackPiece::nearest(const engine::Vec3& p) const { return nearest(p, nullptr); }

float TrackPiece::nearest(const engine::Vec3& p, float* distanceSq) const {
  ensureBuilt();
  if (points.size() < 2) {
    if (distanceSq) {
      const engine::Vec3 q = points.empty() ? object().position() : points[0];
      *distanceSq = glm::dot(p - q, p - q);
    }
    return 0;
  }
  float best = std::numeric_limits<float>::max();
  float bestS = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const engine::Vec3 a = points[i];
    const engine::Vec3 d = points[i + 1] - a;
    const float dd = glm::dot(d, d);
    // The fraction of the segment at which p projects, held to its ends; a zero-length segment
    // counts as its start point. For a segment from the origin to (0, 0, 10) and p = (3, 0, 4), t
    // is 40 / 100 = 0.4, the squared distance 9 and the result 4 m along.
    const float t = dd > 0 ? std::clamp(glm::dot(p - a, d) / dd, 0.0f, 1.0f) : 0.0f;
    const engine::Vec3 q = a + d * t;
    const float dist = glm::dot(p - q, p - q);
    // The strict comparison lets the earlier segment win a tie, as where a path crosses itself.
    if (dist < best) {
      best = dist;
      bestS = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
    }
  }
  if (distanceSq) *distanceSq = best;
  return bestS;
}

const engine::Vec3& TrackPiece::startPoint() const { return engine::at(points, 0, "track piece without points"); }

const engine::Vec3& TrackPiece::endPoint() const {
  // The size is made signed before subtracting, so an empty list asks for index -1 instead of
  // wrapping round to a huge one.
  return engine::at(points, static_cast<long long>(points.size()) - 1, "track piece without points");
}

// Two points are the least that make a segment, and without one there is no direction to travel
// in.
bool TrackPiece::followable() const { return isActiveAndEnabled() && points.size() >= 2; }

}  // namespace rail
