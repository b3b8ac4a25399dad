// Track pieces: a path in world space with the pieces that may follow at either end.
// How to lay track from a few numbers: platform/rail/track_builder.h.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace rail {

/// A train on this piece follows `points` (a polyline in world space, start to end). At the end it
/// continues onto the first ACTIVE piece of `next`, before the start onto the first active piece of
/// `previous`; an inactive piece is never followed. With no active piece it stops as at a buffer stop.
///
/// `points` are world positions whatever the piece object's parent or pose: moving the object does not
/// move the rails. A follower enters a candidate at whichever of its two ends lies nearer to the end it
/// leaves, so pieces may be laid in either direction. The train decides the next piece when it reaches
/// an end, never before: switching pieces changes only the route ahead of a train, and a piece that is
/// switched off under a train still carries it to its end.
class TrackPiece final : public engine::Behaviour<TrackPiece> {
 public:
  static void describe(engine::ClassBuilder<TrackPiece>& c);

  std::vector<engine::Vec3> points;
  std::vector<engine::ObjectRef> next;
  std::vector<engine::ObjectRef> previous;

  /// Length of the path in metres.
  float length() const;
  /// The point `s` metres from the start (clamped to the path).
  engine::Vec3 pointAt(float s) const;
  /// The unit direction of travel at `s` metres from the start.
  engine::Vec3 tangentAt(float s) const;
  /// Distance along the path of the point nearest to `p`.
  float nearest(const engine::Vec3& p) const;

  /// Recomputes cached lengths after `points` changed (a change of their count is noticed by itself).
  void rebuild();

  /// `nearest`, also giving the squared distance from `p` to that point.
  float nearest(const engine::Vec3& p, float* distanceSq) const;
  /// The first and last point; fault when there are none.
  const engine::Vec3& startPoint() const;
  const engine::Vec3& endPoint() const;
  /// Active in the hierarchy, enabled and with a path: a train may run onto it.
  bool followable() const;

  void onCreate() override;

 private:
  /// Index i of the segment [points[i], points[i+1]] holding `s`.
  size_t segmentAt(float s) const;
  void ensureBuilt() const;
  std::vector<float> cumulative_;
};

}  // namespace rail
