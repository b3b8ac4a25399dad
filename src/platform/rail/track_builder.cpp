// Track laying helpers: pens, arcs in chords, links both ways and zones on the rails.
#include "platform/rail/track_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace rail {

namespace {
engine::Vec3 headingDirection(float degrees) {
  const float r = glm::radians(degrees);
  return {std::sin(r), 0.0f, std::cos(r)};
}

void addOnce(std::vector<engine::ObjectRef>& list, engine::ObjectRef r) {
  if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}
}  // namespace

engine::Vec3 TrackPen::direction() const { return headingDirection(heading); }

TrackPiece& layPolyline(std::vector<engine::Vec3> points, std::string name, engine::ObjectRef parent) {
  engine::ObjectRef o = engine::engine().createObject(std::move(name), parent);
  auto& piece = o->add<TrackPiece>();
  piece.points = std::move(points);
  piece.rebuild();
  return piece;
}

TrackPiece& layStraight(TrackPen& pen, float length, std::string name, engine::ObjectRef parent) {
  const engine::Vec3 start = pen.position;
  pen.position = start + pen.direction() * length;
  return layPolyline({start, pen.position}, std::move(name), parent);
}

TrackPiece& layCurve(TrackPen& pen, float radius, float angle, std::string name, engine::ObjectRef parent,
                     float maxChord) {
  const float side = angle >= 0 ? 1.0f : -1.0f;
  const float h0 = pen.heading;
  // The centre lies to the right of the heading for a right turn, to the left for a left one.
  const engine::Vec3 right0 = headingDirection(h0 + 90.0f);
  const engine::Vec3 centre = pen.position + right0 * (radius * side);
  const float arc = glm::radians(std::fabs(angle)) * radius;
  const int chords = std::max(1, static_cast<int>(std::ceil(arc / std::max(maxChord, 0.01f))));
  std::vector<engine::Vec3> pts;
  pts.reserve(static_cast<size_t>(chords) + 1);
  pts.push_back(pen.position);
  for (int i = 1; i <= chords; ++i) {
    const float h = h0 + angle * static_cast<float>(i) / static_cast<float>(chords);
    engine::Vec3 p = centre - headingDirection(h + 90.0f) * (radius * side);
    p.y = pen.position.y;
    pts.push_back(p);
  }
  pen.position = pts.back();
  pen.heading = h0 + angle;
  return layPolyline(std::move(pts), std::move(name), parent);
}

void connect(TrackPiece& from, TrackPiece& to) {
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
  return {piece.pointAt(len), glm::degrees(std::atan2(d.x, d.z))};
}

engine::ObjectRef addZone(const TrackPiece& piece, float s, engine::Vec3 size, std::string tag,
                          engine::ObjectRef parent) {
  engine::ObjectRef o = engine::engine().createObject(tag + "Zone", parent);
  o->setTag(std::move(tag));
  o->setPosition(piece.pointAt(s));
  o->setRotation(engine::lookRotation(piece.tangentAt(s)));
  auto& box = o->add<engine::Collider>();
  box.size = size;
  box.isTrigger = true;
  return o;
}

}  // namespace rail
