// The locomotive: speed from throttle, brakes and engine; the route the train covers, kept as a short
// list of track spans so cars follow the path actually travelled, through junctions, both ways.
#include "platform/rail/locomotive.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/rail/rail_car.h"
#include "platform/rail/track_piece.h"

namespace rail {

namespace {
constexpr float kKmhToMs = 1.0f / 3.6f;
// Far more pieces than any train covers at once; the route list never grows in the fixed step then.
constexpr size_t kSpanReserve = 32;
// A train never crosses more pieces in one step than this (guards against loops of tiny pieces).
constexpr int kMaxCrossings = 64;
// Pieces shorter than this carry no train (a zero-length piece would be crossed forever).
constexpr float kMinPieceLength = 1e-3f;

TrackPiece* pieceOf(engine::ComponentId id) { return static_cast<TrackPiece*>(id.tryGet()); }

engine::AudioSource* findSound(engine::Object& o, const char* name) {
  // Known by its class information: the panel asks every frame, and dynamic_cast compared type names.
  const engine::ClassInfo* sound = &engine::classInfo<engine::AudioSource>();
  for (auto& c : o.components())
    if (engine::Object::infoOf(*c) == sound)
      if (auto* s = static_cast<engine::AudioSource*>(c.get()); o.name() == name || s->clip == name) return s;
  for (engine::ObjectRef k : o.children())
    if (engine::Object* c = k.tryGet())
      if (auto* s = findSound(*c, name)) return s;
  return nullptr;
}
}  // namespace

void Locomotive::describe(engine::ClassBuilder<Locomotive>& c) {
  using L = Locomotive;
  using V = engine::Value;
  c.name("Locomotive");
  c.op("toggleEngine", &L::toggleEngine);
  c.op("toggleLights", &L::toggleLights);
  c.op("toggleCabinLights", &L::toggleCabinLights);
  c.op("honk", &L::honk);
  c.op("toggleBell", &L::toggleBell);
  c.op("snapToTrack", &L::snapToTrack);
  c.op("setEngine", std::function<void(L&, const engine::Args&)>(
                        [](L& l, const engine::Args& a) { l.engineOn = engine::argBool(a, 0); }));
  c.op("setThrottle", std::function<void(L&, const engine::Args&)>([](L& l, const engine::Args& a) {
         l.throttle = static_cast<float>(engine::argFloat(a, 0));
       }));
  c.op("setMaxSpeed", std::function<void(L&, const engine::Args&)>([](L& l, const engine::Args& a) {
         l.maxSpeed = static_cast<float>(engine::argFloat(a, 0));
       }));
  c.op("setBrakes", std::function<void(L&, const engine::Args&)>(
                        [](L& l, const engine::Args& a) { l.brakes = engine::argBool(a, 0); }));
  c.value("speed", std::function<V(L&)>([](L& l) -> V { return static_cast<double>(std::fabs(l.speedKmh())); }));
  c.value("signedSpeed", std::function<V(L&)>([](L& l) -> V { return static_cast<double>(l.speedKmh()); }));
  c.value("engineOn", &L::engineOn);
  c.value("maxSpeed", &L::maxSpeed);
  c.value("throttle", &L::throttle);
  c.value("brakes", &L::brakes);
  c.value("lightsOn", std::function<V(L&)>([](L& l) -> V { return l.lightsOn(); }));
  c.value("cabinLightsOn", std::function<V(L&)>([](L& l) -> V { return l.cabinLightsOn(); }));
  c.value("hornPlaying", std::function<V(L&)>([](L& l) -> V { return l.hornPlaying(); }));
  c.value("bellPlaying", std::function<V(L&)>([](L& l) -> V { return l.bellPlaying(); }));
  c.value("onTrack", std::function<V(L&)>([](L& l) -> V { return l.onTrack(); }));
  c.value("odometer", std::function<V(L&)>([](L& l) -> V { return l.odometer(); }));
}

void Locomotive::onCreate() {
  spans_.reserve(kSpanReserve);
  cars_.reserve(8);
}

void Locomotive::onStart() {
  // The lamps show what the flags say from the start.
  showLamps(object(), "Lights", lights_, true);
  showLamps(object(), "CabinLights", cabinLights_, true);
  snapToTrack();
}

float Locomotive::speedKmh() const { return speed_; }

void Locomotive::toggleEngine() { engineOn = !engineOn; }

// ---- Getting onto the track ----

void Locomotive::snapToTrack() {
  spans_.clear();
  onTrack_ = false;
  buffer_ = false;
  speed_ = 0;
  const engine::Vec3 p = object().position();
  TrackPiece* best = nullptr;
  float bestD = 0, bestS = 0;
  // Only here does the locomotive look through the scene (and allocate): when it is put on the track.
  for (TrackPiece* t : engine().liveComponents<TrackPiece>()) {
    if (!t->followable() || t->length() < kMinPieceLength) continue;
    float d = 0;
    const float s = t->nearest(p, &d);
    if (!best || d < bestD) {
      best = t;
      bestD = d;
      bestS = s;
    }
  }
  // Remembered even without track, so an unmoved root is not searched for again every step.
  placedPos_ = object().position();
  placedRot_ = object().rotation();
  if (!best) return;
  const float len = best->length();
  const bool forward = glm::dot(object().forward(), best->tangentAt(bestS)) >= 0;
  // The route coordinate starts at 0 where the train now stands.
  const float along = forward ? bestS : len - bestS;
  spans_.push_back({best->id(), -static_cast<double>(along), len, forward});
  u_ = 0;
  onTrack_ = true;
  float front = 0, rear = 0;
  reach(front, rear);
  extendAhead(front);
  extendBehind(rear);
  place();
}

bool Locomotive::movedByOthers() const {
  const engine::Object& o = object();
  return o.position() != placedPos_ || o.rotation() != placedRot_;
}

// ---- The fixed step ----

void Locomotive::onFixedUpdate(double dt) {
  // Moved by others, or no track yet: look again now and then (it may be built or shown later).
  if (movedByOthers() || (!onTrack_ && engine().time().frame % 30 == 0)) snapToTrack();
  if (!onTrack_) return;
  const engine::RigidBody* body = object().find<engine::RigidBody>();
  if (body && body->isKinematic) {
    // Held: the train stays where it is and starts again from standstill. Placing it anyway puts
    // cars that joined meanwhile in their places; the locomotive's own pose comes out the same.
    speed_ = 0;
  } else {
    updateSpeed(static_cast<float>(dt));
    buffer_ = false;
    if (speed_ != 0) move(static_cast<double>(speed_ * kKmhToMs) * dt);
  }
  place();
}

void Locomotive::updateSpeed(float dt) {
  const bool holding = !engineOn || brakes;
  const float target = holding ? 0.0f : std::clamp(throttle, -1.0f, 1.0f) * std::max(maxSpeed, 0.0f);
  const float v = speed_;
  if (v == target) return;
  const bool away = (target > v && v >= 0) || (target < v && v <= 0);  // gaining speed in the target's direction
  if (away) {
    const float fade = tractionFade > 0 ? std::max(0.0f, 1.0f - std::fabs(v) / tractionFade) : 1.0f;
    const float dv = std::max(acceleration, 0.0f) * fade * dt;
    speed_ = target > v ? std::min(v + dv, target) : std::max(v - dv, target);
    return;
  }
  // Slowing: stop at the target, or at 0 when the target lies the other way.
  const float rate = holding ? fullBrake : serviceBrake;
  const float dv = std::max(rate, 0.0f) * dt;
  const float limit = (v > 0 && target < 0) || (v < 0 && target > 0) ? 0.0f : target;
  speed_ = v > limit ? std::max(v - dv, limit) : std::min(v + dv, limit);
}

void Locomotive::reach(float& front, float& rear) {
  front = 0;
  rear = 0;
  for (size_t i = 0; i < cars_.size();) {
    auto* car = static_cast<RailCar*>(cars_[i].tryGet());
    if (!car || car->locomotive.id != id()) {
      cars_[i] = cars_.back();  // gone or moved to another train
      cars_.pop_back();
      continue;
    }
    rear = std::max(rear, car->spacing);
    front = std::max(front, -car->spacing);
    ++i;
  }
}

void Locomotive::move(double metres) {
  float front = 0, rear = 0;
  reach(front, rear);
  const double from = u_;
  u_ += metres;
  if (metres > 0) {
    if (!extendAhead(front)) {
      // Buffer stop ahead: the front comes to rest at the track's end.
      u_ = std::max(from, spans_.back().base + spans_.back().length - front);
      speed_ = 0;
      buffer_ = true;
    }
  } else if (!extendBehind(rear)) {
    u_ = std::min(from, spans_.front().base + rear);
    speed_ = 0;
    buffer_ = true;
  }
  trim(front, rear);
  // The other end may need route too (a car joined, or spacing changed): extend without stopping.
  if (metres > 0) {
    extendBehind(rear);
  } else {
    extendAhead(front);
  }
}

bool Locomotive::extendAhead(double reachAhead) {
  for (int i = 0; i < kMaxCrossings; ++i) {
    const Span& last = spans_.back();
    if (u_ + reachAhead <= last.base + last.length) return true;
    Span next;
    if (!continuation(last, true, next)) return false;
    spans_.push_back(next);
  }
  return false;
}

bool Locomotive::extendBehind(double reachBehind) {
  for (int i = 0; i < kMaxCrossings; ++i) {
    const Span& first = spans_.front();
    if (u_ - reachBehind >= first.base) return true;
    Span prev;
    if (!continuation(first, false, prev)) return false;
    spans_.insert(spans_.begin(), prev);
  }
  return false;
}

void Locomotive::trim(float front, float rear) {
  // Spans the whole train has left are forgotten: coming back, it decides the route afresh.
  while (spans_.size() > 1 && spans_.back().base > u_ + front) spans_.pop_back();
  size_t drop = 0;
  while (spans_.size() - drop > 1 && spans_[drop].base + spans_[drop].length < u_ - rear) ++drop;
  if (drop) spans_.erase(spans_.begin(), spans_.begin() + static_cast<long>(drop));
}

bool Locomotive::continuation(const Span& from, bool ahead, Span& out) const {
  const TrackPiece* piece = pieceOf(from.piece);
  if (!piece) return false;
  // Leaving through the piece's end (its `next`) or its start (its `previous`).
  const bool throughEnd = ahead == from.forward;
  const engine::Vec3 joint = throughEnd ? piece->endPoint() : piece->startPoint();
  for (engine::ObjectRef ref : throughEnd ? piece->next : piece->previous) {
    engine::Object* o = ref.tryGet();
    if (!o || !o->activeInHierarchy()) continue;
    const TrackPiece* t = o->find<TrackPiece>();
    if (!t || !t->followable() || t->length() < kMinPieceLength) continue;
    const engine::Vec3 a = t->startPoint() - joint, b = t->endPoint() - joint;
    const bool atStart = glm::dot(a, a) <= glm::dot(b, b);
    out.piece = t->id();
    out.length = t->length();
    if (ahead) {
      out.base = from.base + from.length;
      out.forward = atStart;
    } else {
      out.base = from.base - out.length;
      out.forward = !atStart;
    }
    return true;
  }
  return false;
}

bool Locomotive::poseAt(double u, engine::Vec3& pos, engine::Vec3& dir) const {
  if (spans_.empty()) return false;
  size_t i = spans_.size() - 1;
  while (i > 0 && spans_[i].base > u) --i;
  const Span& sp = spans_[i];
  const TrackPiece* t = pieceOf(sp.piece);
  if (!t) return false;
  const float along = static_cast<float>(std::clamp(u - sp.base, 0.0, static_cast<double>(sp.length)));
  const float s = sp.forward ? along : sp.length - along;
  pos = t->pointAt(s);
  dir = sp.forward ? t->tangentAt(s) : -t->tangentAt(s);
  return true;
}

void Locomotive::place() {
  engine::Vec3 pos, dir;
  if (!poseAt(u_, pos, dir)) {
    // The piece under the train was destroyed: find track again next step.
    onTrack_ = false;
    return;
  }
  engine::Object& root = object();
  root.setPosition(pos);
  root.setRotation(engine::lookRotation(dir));
  placedPos_ = root.position();
  placedRot_ = root.rotation();
  for (engine::ComponentId id : cars_) {
    auto* car = static_cast<RailCar*>(id.tryGet());
    if (!car || !poseAt(u_ - car->spacing, pos, dir)) continue;
    engine::Object& o = car->object();
    o.setPosition(pos);
    o.setRotation(engine::lookRotation(dir));
  }
  // Moving a car that sits below the root never moves the root; its pose stays as placed.
}

TrackPiece* Locomotive::piece() const {
  if (spans_.empty()) return nullptr;
  size_t i = spans_.size() - 1;
  while (i > 0 && spans_[i].base > u_) --i;
  return pieceOf(spans_[i].piece);
}

float Locomotive::pieceDistance() const {
  if (spans_.empty()) return 0;
  size_t i = spans_.size() - 1;
  while (i > 0 && spans_[i].base > u_) --i;
  const Span& sp = spans_[i];
  const float along = static_cast<float>(std::clamp(u_ - sp.base, 0.0, static_cast<double>(sp.length)));
  return sp.forward ? along : sp.length - along;
}

// ---- Cars ----

void Locomotive::addCar(RailCar& car) {
  if (std::find(cars_.begin(), cars_.end(), car.id()) == cars_.end()) cars_.push_back(car.id());
}

void Locomotive::removeCar(RailCar& car) {
  cars_.erase(std::remove(cars_.begin(), cars_.end(), car.id()), cars_.end());
}

// ---- Lights, horn and bell ----

void Locomotive::toggleLights() {
  lights_ = !lights_;
  showLamps(object(), "Lights", lights_, true);
  for (engine::ComponentId id : cars_)
    if (auto* car = static_cast<RailCar*>(id.tryGet())) {
      car->lightsOn = !car->lightsOn;
      car->showLamps();
    }
}

void Locomotive::toggleCabinLights() {
  cabinLights_ = !cabinLights_;
  showLamps(object(), "CabinLights", cabinLights_, true);
  for (engine::ComponentId id : cars_)
    if (auto* car = static_cast<RailCar*>(id.tryGet())) {
      car->cabinLightsOn = !car->cabinLightsOn;
      car->showLamps();
    }
}

bool Locomotive::lightsOn() const { return lights_; }
bool Locomotive::cabinLightsOn() const { return cabinLights_; }

engine::Component* Locomotive::sound(const char* name) const {
  auto kept =
      std::find_if(sounds_.begin(), sounds_.end(), [&](const auto& k) { return std::strcmp(k.first, name) == 0; });
  if (kept != sounds_.end())
    if (auto* s = static_cast<engine::AudioSource*>(kept->second.tryGet());
        s && (s->object().name() == name || s->clip == name)) {
      for (const engine::Object* o = &s->object(); o; o = o->parent().tryGet())
        if (o == &object()) return s;
    }
  engine::AudioSource* found = findSound(object(), name);
  if (kept != sounds_.end()) sounds_.erase(kept);
  if (found) sounds_.emplace_back(name, found->id());
  return found;
}

void Locomotive::honk() {
  auto* horn = static_cast<engine::AudioSource*>(sound("horn"));
  if (!horn || hornPlaying()) return;
  // A sound object plays while active: showing it may already start it.
  horn->object().setActive(true);
  if (!horn->isPlaying()) horn->play();
}

void Locomotive::toggleBell() {
  auto* bell = static_cast<engine::AudioSource*>(sound("bell"));
  if (!bell) return;
  if (bellPlaying()) {
    bell->stop();
    return;
  }
  bell->object().setActive(true);
  if (!bell->isPlaying()) bell->play();
}

bool Locomotive::hornPlaying() const {
  auto* s = static_cast<engine::AudioSource*>(sound("horn"));
  return s && s->isActiveAndEnabled() && s->isPlaying();
}

bool Locomotive::bellPlaying() const {
  auto* s = static_cast<engine::AudioSource*>(sound("bell"));
  return s && s->isActiveAndEnabled() && s->isPlaying();
}

}  // namespace rail
