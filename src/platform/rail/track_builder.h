// Laying track from a few numbers: straights, curves, S-bends, junctions and zones along the rails.
//
// Angles, everywhere in this kit: radians about +y, one sign. A heading of 0 runs along +z and π/2 along
// +x; a positive turn raises the heading, which is a turn to the right (toward +x when running along +z).
//
// A pen walks the ground and hands out the points of what it draws; the lay* functions make a TrackPiece
// of them. A level's track is a graph of such pieces:
//
//   rail::TrackPen pen;                                    // at the origin, heading along +z
//   auto& a = rail::layStraight(e, pen, 200, "Approach", level);
//   rail::TrackPen fork = pen;                             // remember the junction point
//   auto& left = rail::layCurve(e, pen, 300, glm::radians(-15.f), "LeftLane", level);   // negative: left
//   auto& straight = rail::layStraight(e, fork, 80, "StraightLane", level);
//   rail::connectJunction(a, {&straight, &left});          // a's end leads onto either
//   left.object().setActive(false);                        // the active one steers the train
//   auto& deadEnd = rail::layStraight(e, pen, 60, "Spur", level);
//   rail::connect(left, deadEnd);
//   rail::addZone(deadEnd, deadEnd.length() - 5, {6, 4, 14}, "GameOver", level);
//
// Content that keeps its track as data (points worked out before any object exists) calls the pen's
// own straight/curve/shift and makes the pieces later.
//
// Rules the train follows (see track_piece.h, locomotive.h):
// - At a piece's end the train takes the first piece of `next` (before its start: of `previous`) whose
//   object is active in the hierarchy; it decides when it gets there. So a junction is one piece whose
//   `next` lists both branches, of which content keeps exactly one active (the lever flips them).
//   `connect` links both ways, so trains run through in reverse as well.
// - Where no active piece follows, the train stops with its front (the locomotive's centre, or the
//   last car's in reverse) at the very end, as at a buffer stop. A hazard zone there must reach at
//   least half a locomotive back from the end to be touched: addZone(piece, length − a few metres, …).
// - The train gets onto the track by itself: when the scene starts, and whenever someone else moves
//   the train root, the locomotive snaps to the nearest point of the nearest active piece and faces
//   the way of the root's forward (+z). Put the start pose on or beside the rails.
// - Points are world positions: the piece objects may sit under a level object for showing and
//   hiding, but moving that object does not move the rails.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/rail/track_piece.h"

namespace rail {

/// Where the next piece begins and which way it runs.
struct TrackPen {
  engine::Vec3 position{0, 0, 0};
  float heading = 0;  // radians: 0 runs along +z, π/2 along +x

  /// The unit direction of `heading`.
  engine::Vec3 direction() const;
  /// The unit direction a quarter turn to the right of `heading`.
  engine::Vec3 right() const;

  /// `length` metres straight ahead; returns the points {start, end} and moves to the end.
  std::vector<engine::Vec3> straight(float length);
  /// An arc of `radius` metres turning by `angle` (positive right, negative left), in chords of at most
  /// `maxChord` metres; returns start to end, moves to the end and takes its heading.
  std::vector<engine::Vec3> curve(float radius, float angle, float maxChord = 2.0f);
  /// The same arc in `chords` equal chords (at least one).
  std::vector<engine::Vec3> curveInChords(float radius, float angle, int chords);
  /// An S-bend: `length` metres ahead while moving `offset` metres to the right (negative: left),
  /// easing out of the heading and back into it, in `chords` chords; returns start to end and moves to
  /// the end, heading as before.
  std::vector<engine::Vec3> shift(float length, float offset, int chords = 12);

  /// This pen seen from `frame`: where it stands and heads if `frame` were at the origin heading 0.
  TrackPen relativeTo(const TrackPen& frame) const;
};

/// A new piece through `points` (world space, start to end) on a new object `name` under `parent`.
TrackPiece& layPolyline(engine::Engine& e, std::vector<engine::Vec3> points, std::string name = "Track",
                        engine::ObjectRef parent = {});
/// A straight piece of `length` metres from the pen; the pen moves to its end.
TrackPiece& layStraight(engine::Engine& e, TrackPen& pen, float length, std::string name = "Track",
                        engine::ObjectRef parent = {});
/// An arc of `radius` metres turning by `angle` (positive right), in chords of at most `maxChord` metres;
/// the pen moves to its end and takes its heading.
TrackPiece& layCurve(engine::Engine& e, TrackPen& pen, float radius, float angle, std::string name = "Track",
                     engine::ObjectRef parent = {}, float maxChord = 2.0f);
/// An S-bend of `length` metres moving the line `offset` metres to the right (see TrackPen::shift).
TrackPiece& layShift(engine::Engine& e, TrackPen& pen, float length, float offset, std::string name = "Track",
                     engine::ObjectRef parent = {});

/// `from`'s end leads onto `to`'s start (`from.next` gets `to`, `to.previous` gets `from`).
void connect(TrackPiece& from, TrackPiece& to);
/// `from`'s end leads onto each of `branches`, in order: the first active branch takes the train.
void connectJunction(TrackPiece& from, std::initializer_list<TrackPiece*> branches);
/// Several pieces whose ends meet at `to`'s start (the trailing side of a junction).
void connectMerge(std::initializer_list<TrackPiece*> from, TrackPiece& to);

/// A pen at the end of `piece`, heading on along it (to lay further track from there).
TrackPen penAtEnd(const TrackPiece& piece);
/// A trigger zone tagged `tag`: a box of `size` (x across, y up, z along the rails) centred on the track
/// `s` metres from the piece's start and turned with it. Its object is returned.
engine::ObjectRef addZone(const TrackPiece& piece, float s, engine::Vec3 size, std::string tag,
                          engine::ObjectRef parent = {});

}  // namespace rail
