// Track laying helpers: pens, arcs in chords, S-bends, links both ways and zones on the rails.
#include "platform/rail/track_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/portable_math.h"

namespace rail {

namespace {
engine::Vec3 headingDirection(float heading) { return {engine::pm::sin(heading), 0.0f, engine::pm::cos(heading)}; }

// The linear search keeps the first occurrence in its place, so the order of links stays the order
// in which they were made.
void addOnce(std::vector<engine::ObjectRef>& list, engine::ObjectRef r) {
  if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}
}  // namespace

engine::Vec3 TrackPen::direction() const { return headingDirection(heading); }
// This is direction() at heading + π/2: sin(h + π/2) = cos h and cos(h + π/2) = -sin h.
engine::Vec3 TrackPen::right() const { return {engine::pm::cos(heading), 0.0f, -engine::pm::sin(heading)}; }

std::vector<engine::Vec3> TrackPen::straight(float length) {
  const engine::Vec3 start = position;
  position = start + direction() * length;
  return {start, position};
}

std::vector<engine::Vec3> TrackPen::curve(float radius, float angle, float maxChord) {
  // With radius 300 and 15 degrees (0.2618 rad) the arc is 78.5 m, so chords of at most 2 m give
  // ceil(39.3) = 40. The floor of 0.01 keeps a zero or negative maxChord from breaking the
  // division, and a zero angle gives 0 chords, which curveInChords raises to 1.
  const float arc = std::fabs(angle) * radius;
  return curveInChords(radius, angle, static_cast<int>(std::ceil(arc / std::max(maxChord, 0.01f))));
}

std::vector<engine::Vec3> TrackPen::curveInChords(float radius, float angle, int chords) {
  chords = std::max(1, chords);
  const float side = angle >= 0 ? 1.0f : -1.0f;
  const float h0 = heading;
  // The centre lies to the right of the heading for a right turn, to the left for a left one.
  const engine::Vec3 centre = position + right() * (radius * side);
  std::vector<engine::Vec3> pts;
  pts.reserve(static_cast<size_t>(chords) + 1);
  pts.push_back(position);
  for (int i = 1; i <= chords; ++i) {
    // Each heading is worked out from h0 instead of the previous step, so rounding does not build
    // up along the arc. The pen's position stays at zero because right() reads the heading only.
    const TrackPen at{{}, h0 + angle * static_cast<float>(i) / static_cast<float>(chords)};
    // Steps back from the centre to the circle. From the origin at heading 0 with radius 10 and
    // angle π/2, the centre is (10, 0, 0), the final right() is (0, 0, -1) and the arc ends at
    // (10, 0, 10).
    engine::Vec3 p = centre - at.right() * (radius * side);
    p.y = position.y;
    pts.push_back(p);
  }
  position = pts.back();
  // The heading is not wrapped, so several turns may add up past π; sine and cosine take it as it
  // is.
  heading = h0 + angle;
  return pts;
}

std::vector<engine::Vec3> TrackPen::shift(float length, float offset, int chords) {
  const engine::Vec3 start = position, ahead = direction(), side = right();
  chords = std::max(1, chords);
  std::vector<engine::Vec3> pts;
  pts.reserve(static_cast<size_t>(chords) + 1);
  for (int i = 0; i <= chords; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(chords);
    const float eased = t * t * (3 - 2 * t);  // level at both ends, so it meets straight track smoothly
    // With length 40, offset 4 and 12 chords, i = 3 gives t = 0.25 and eased = 0.156: 10 m ahead
    // and 0.625 m to the right.
    pts.push_back(start + ahead * (length * t) + side * (offset * eased));
  }
  position = pts.back();
  return pts;
}

TrackPen TrackPen::relativeTo(const TrackPen& frame) const {
  const engine::Vec3 d = position - frame.position;
  const engine::Vec3 ahead = frame.direction(), side = frame.right();
  // The dot products measure the offset along the frame's own axes. For a frame at (10, 0, 0) with
  // heading π/2, a pen at (15, 0, 0) comes out at (0, 0, 5).
  return {{glm::dot(d, side), d.y, glm::dot(d, ahead)}, heading - frame.heading};
}

TrackPiece& layPolyline(engine::Engine& e, std::vector<engine::Vec3> points, std::string name,
                        engine::ObjectRef parent) {
  engine::ObjectRef o = e.createObject(std::move(name), parent);
  auto& piece = o->add<TrackPiece>();
  piece.points = std::move(points);
  // The points arrive after the component was added, so the lengths must be computed from them
  // here.
  piece.rebuild();
  return piece;
}

TrackPiece& layStraight(engine::Engine& e, TrackPen& pen, float length, std::string name, engine::ObjectRef parent) {
  return layPolyline(e, pen.straight(length), std::move(name), parent);
}

TrackPiece& layCurve(engine::Engine& e, TrackPen& pen, float radius, float angle, std::string name,
                     engine::ObjectRef parent, float maxChord) {
  return layPolyline(e, pen.curve(radius, angle, maxChord), std::move(name), parent);
}

TrackPiece& layShift(engine::Engine& e, TrackPen& pen, float length, float offset, std::string name,
                     engine::ObjectRef parent) {
  return layPolyline(e, pen.shift(length, offset), std::move(name), parent);
}

void connect(TrackPiece& from, TrackPiece& to) {
  // Going through addOnce makes a repeated connect harmless: neither list gets a second entry.
  addOnce(from.next, to.objectRef());
  addOnce(to.previous, from.objectRef());
}

void connectJunction(TrackPiece& from, std::initializer_list<TrackPiece*> branches) {
  for (TrackPiece* b : branches)
    if (b) connect(from, *b);
}

void connectMerge(std::initializer_list<TrackPiece*> from, TrackPiece& to) {
  for (TrackPiece* f : from)
    if (f) connect(*f, to);
}

TrackPen penAtEnd(const TrackPiece& piece) {
  const float len = piece.length();
  const engine::Vec3 d = piece.tangentAt(len);
  // The arguments are x then z because heading 0 is +z, the inverse of headingDirection. The
  // tangent is that of the last chord, so after a curve it lags the pen's own heading by half a
  // chord's turn: 0.19 degrees for 15 degrees in 40 chords.
  return {piece.pointAt(len), engine::pm::atan2(d.x, d.z)};
}

engine::ObjectRef addZone(const TrackPiece& piece, float s, engine::Vec3 size, std::string tag,
                          engine::ObjectRef parent) {
  // The name is built from `tag` before the next line moves the string away, so these two must
  // stay in this order.
  engine::ObjectRef o = piece.engine().createObject(tag + "Zone", parent);
  o->setTag(std::move(tag));
  o->setPosition(piece.pointAt(s));
  o->setRotation(engine::lookRotation(piece.tangentAt(s)));
  auto& box = o->add<engine::Collider>();
  box.size = size;
  box.isTrigger = true;
  return o;
}

}  // namespace rail
