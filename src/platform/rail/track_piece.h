// Track pieces: a path in world space with the pieces that may follow at either end.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace rail {

/// A train on this piece follows `points` (a polyline in world space, start to end). At the end it
/// continues onto the first ACTIVE piece of `next`, before the start onto the first active piece of
/// `previous`; an inactive piece is never followed. With no active piece it stops as at a buffer stop.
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

  /// Recomputes cached lengths after `points` changed.
  void rebuild();

 private:
  std::vector<float> cumulative_;
};

}  // namespace rail
