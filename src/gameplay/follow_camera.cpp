#include "gameplay/follow_camera.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "gameplay/route_guide.h"
#include "gameplay/tunnel_bores.h"
#include "platform/engine/engine.h"
#include "platform/engine/portable_math.h"
#include "platform/engine/render_components.h"
#include "platform/engine/ui.h"

namespace gameplay {

void FollowCamera::describe(engine::ClassBuilder<FollowCamera>& c) {
  c.name("FollowCamera");
  c.field("target", &FollowCamera::target);
  c.field("endMenus", &FollowCamera::endMenus);
  c.field("cards", &FollowCamera::cards);
  c.op("nextView", &FollowCamera::nextView);
  c.value("view",
          std::function<engine::Value(FollowCamera&)>([](FollowCamera& f) { return std::string(viewName(f.view())); }));
  c.value("freeYaw", std::function<engine::Value(FollowCamera&)>([](FollowCamera& f) { return double(f.freeYaw()); }));
  c.value("freePitch",
          std::function<engine::Value(FollowCamera&)>([](FollowCamera& f) { return double(f.freePitch()); }));
}

const char* FollowCamera::viewName(View v) { return v == View::Chase ? "chase" : v == View::Cab ? "cab" : "trackside"; }

void FollowCamera::nextView() {
  view_ = view_ == View::Chase ? View::Cab : view_ == View::Cab ? View::Trackside : View::Chase;
  // Forgets the old trackside spot, so that view starts from one chosen near the train's present
  // position.
  spotSet_ = false;
  follow(1);
}

void FollowCamera::onStart() { follow(1); }

void FollowCamera::onUpdate() {
  // The finish orbit circles `focus`: the locomotive's front half, moved to the view's left so that the
  // train stands right of the end menu's card.
  engine::Object* f = focus.tryGet();
  engine::Object* tg = target.tryGet();
  if (!f || !tg) return;
  const engine::Vec3 fwd = tg->forward();
  const engine::Vec3 flat = glm::length(engine::Vec3(fwd.x, 0, fwd.z)) > 1e-4f
                                ? glm::normalize(engine::Vec3(fwd.x, 0, fwd.z))
                                : engine::kForward;
  const engine::Vec3 left = object().rotation() * engine::Vec3(-1, 0, 0);
  const engine::Vec3 side = glm::normalize(engine::Vec3(left.x, 0, left.z) + engine::Vec3(1e-6f, 0, 0));
  const float want = focusDistance * engine::pm::tan(glm::radians(clearBearing()));
  shift_ += (want - shift_) * (1 - engine::pm::exp(-3 * float(engine().time().delta)));
  f->setPosition(tg->position() + flat * focusAhead + engine::Vec3(0, 1.5f, 0) + side * shift_);
}

float FollowCamera::clearBearing() const {
  const engine::Ui& ui = engine().ui();
  const engine::Vec2 px = ui.pixelSize();
  if (px.x <= 0 || px.y <= 0) return 0;
  // What covers the screen's middle band, as stretches across it.
  std::vector<std::pair<float, float>> covered;
  const float y0 = px.y * 0.3f, y1 = px.y * 0.7f;
  auto cover = [&](const engine::Rect& r) {
    if (r.max.y > y0 && r.min.y < y1) covered.push_back({r.min.x, r.max.x});
  };
  for (const engine::ObjectRef& c : cards)
    if (const engine::Object* o = c.tryGet(); o && o->activeInHierarchy()) cover(ui.rectOf(*o));
  for (const engine::Rect& r : ui.keepClearRects()) cover(r);
  std::sort(covered.begin(), covered.end());
  float from = 0, best = -1, middle = px.x / 2;
  auto gap = [&](float a, float b) {
    if (b - a > best) best = b - a, middle = (a + b) / 2;
  };
  for (const auto& [a, b] : covered) {
    gap(from, std::min(a, px.x));
    from = std::max(from, b);
  }
  gap(from, px.x);
  const engine::Camera* cam = object().find<engine::Camera>();
  const float halfHigh = engine::pm::tan(glm::radians((cam ? cam->fov : 60.f) / 2));
  const float across = (middle - px.x / 2) / (px.x / 2);
  return glm::degrees(engine::pm::atan(across * halfHigh * px.x / px.y));
}

void FollowCamera::onLateUpdate() {
  if (!engine().playing()) freeYaw_ = freePitch_ = 0, freeZoom_ = 1;
  if (auto* y = yieldTo.tryGet(); y && y->enabled()) return;
  const float dt = float(engine().time().delta);
  if (turned_) {
    object().setPosition(followedAt_);
    object().setRotation(followedTurn_);
    turned_ = false;
  }
  follow(1 - engine::pm::exp(-stiffness * dt));
  freeLook(float(engine().time().unscaledDelta));
}

void FollowCamera::freeLook(float dt) {
  if (!engine().playing()) return;
  const engine::Input::Look look = engine().input().takeLook();
  auto held = [&](const char* a, const char* b) { return look.held.count(a) || look.held.count(b) ? 1.f : 0.f; };
  freeYaw_ += look.drag.x * turnPerPixel + (held("Right", "D") - held("Left", "A")) * turnPerSecond * dt;
  freePitch_ += -look.drag.y * turnPerPixel + (held("Up", "W") - held("Down", "S")) * turnPerSecond * dt;
  freePitch_ = std::clamp(freePitch_, -60.f, 60.f);
  freeYaw_ = std::remainder(freeYaw_, 360.f);
  const float px = std::max(1.f, engine().ui().pixelSize().y);
  freeZoom_ *= engine::pm::exp(-look.pinch / px * 2 +
                               (held("PageDown", "PageDown") - held("PageUp", "PageUp")) * zoomPerSecond * dt);
  freeZoom_ = std::clamp(freeZoom_, 0.3f, 3.f);
  engine::Object* tg = target.tryGet();
  if (!tg || (freeYaw_ == 0 && freePitch_ == 0 && freeZoom_ == 1)) return;
  // Round the train's middle, from where the view stands now: the followed view is kept underneath, so
  // the camera goes on with the train and comes back to it when the replay ends.
  engine::Object& me = object();
  followedAt_ = me.position();
  followedTurn_ = me.rotation();
  turned_ = true;
  const engine::Vec3 pivot = tg->position() + engine::Vec3(0, 1.5f, 0);
  engine::Vec3 off = me.position() - pivot;
  if (glm::length(off) < 4) off = -tg->forward() * 12.f + engine::Vec3(0, 4, 0);  // the cab's eye
  const engine::Vec3 flat(off.x, 0, off.z);
  const float len = glm::length(off) * freeZoom_;
  const float yaw = engine::pm::atan2(flat.x, flat.z) + glm::radians(freeYaw_);
  const float pitch =
      std::clamp(engine::pm::atan2(off.y, std::max(glm::length(flat), 1e-3f)) + glm::radians(freePitch_), -0.1f, 1.4f);
  const engine::Vec3 dir(engine::pm::sin(yaw) * engine::pm::cos(pitch), engine::pm::sin(pitch),
                         engine::pm::cos(yaw) * engine::pm::cos(pitch));
  const engine::Vec3 pos = pivot + dir * len;
  me.setPosition(pos);
  me.setRotation(engine::lookRotation(pivot - pos));
}

bool FollowCamera::ended() const {
  for (const engine::ObjectRef& m : endMenus)
    if (const engine::Object* o = m.tryGet(); o && o->activeInHierarchy()) return true;
  return false;
}

engine::Object* FollowCamera::findCab(engine::Object& root) {
  if (engine::Object* c = cab_.tryGet(); c && c->activeInHierarchy()) return c;
  cab_ = {};
  std::vector<engine::Object*> stack{&root};
  while (!stack.empty()) {
    engine::Object* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (o != &root && o->name() == "CabEye") {
      cab_ = o->ref();
      return o;
    }
    for (engine::ObjectRef c : o->children())
      if (engine::Object* co = c.tryGet()) stack.push_back(co);
  }
  return nullptr;
}

void FollowCamera::follow(float t) {
  engine::Object* tg = target.tryGet();
  if (!tg) return;
  const engine::Vec3 fwd = tg->forward();
  const engine::Vec3 flat = glm::length(engine::Vec3(fwd.x, 0, fwd.z)) > 1e-4f
                                ? glm::normalize(engine::Vec3(fwd.x, 0, fwd.z))
                                : engine::kForward;
  const engine::Vec3 right{flat.z, 0, -flat.x};
  const engine::Vec3 at = tg->position();
  engine::Object& me = object();
  if (ended()) {
    // Over the end menu: from ahead and aside of the locomotive, looking back at it past the card.
    if (!endSet_) {
      endSpot_ = endSpot(at, flat, right);
      endSet_ = true;
    }
    const engine::Vec3 pos = me.position() + (endSpot_ - me.position()) * t;
    me.setPosition(pos);
    const engine::Vec3 look = at + engine::Vec3(0, 1.5f, 0) - pos;
    const engine::Vec3 lookFlat = glm::normalize(engine::Vec3(look.x, 0, look.z) + engine::Vec3(1e-6f, 0, 0));
    const engine::Vec3 lookLeft{-lookFlat.z, 0, lookFlat.x};
    me.setRotation(
        engine::lookRotation(look + lookLeft * (glm::length(look) * engine::pm::tan(glm::radians(clearBearing())))));
    return;
  }
  endSet_ = false;
  switch (view_) {
    case View::Chase: {
      engine::Vec3 want = at - flat * back + engine::Vec3(0, up, 0);
      const TunnelBores* bores = nullptr;
      engine().forEachLive<TunnelBores>([&](TunnelBores& b) { bores = &b; });
      // Near a tunnel the view drops in behind the train early, so it passes the mouth under the roof.
      if (bores && (bores->under(want, 30).line >= 0 || bores->under(at, 30).line >= 0))
        want = at - flat * tunnelBack + engine::Vec3(0, std::min(up, tunnelUp), 0);
      engine::Vec3 pos = me.position() + (want - me.position()) * t;
      if (bores) keepInBore(*bores, pos);
      me.setPosition(pos);
      me.setRotation(engine::lookRotation(at + flat * lookAhead + engine::Vec3(0, 1.5f, 0) - pos));
      break;
    }
    case View::Cab: {
      // The driver's eye of the shown model (an object named "CabEye", placed clear of its own parts),
      // fixed to it: a lagging view would swim through the cab's walls.
      engine::Object* cab = findCab(*tg);
      const engine::Vec3 eye = cab ? cab->position() : at + flat * cabForward + engine::Vec3(0, cabUp, 0);
      me.setPosition(eye);
      me.setRotation(engine::lookRotation(flat * 60.f - engine::Vec3(0, 2.f, 0)));
      break;
    }
    case View::Trackside: {
      // A new spot ahead once the train has gone past the last one (or left it far behind in reverse).
      const float along = glm::dot(at - spot_, flat);
      if (!spotSet_ || along > tracksidePassed || glm::length(at - spot_) > tracksideAhead * 1.5f) {
        spot_ = tracksideSpot(at, flat, right);
        spotSet_ = true;
      }
      me.setPosition(spot_);
      me.setRotation(engine::lookRotation(at + engine::Vec3(0, 2, 0) - spot_));
      break;
    }
  }
}

void FollowCamera::keepInBore(const TunnelBores& bores, engine::Vec3& pos) const {
  const TunnelBores::Hit h = bores.under(pos, 0.5f);
  if (h.line < 0) return;
  // Inside the hill the eye stays in the bore: near the middle and under the roof.
  const float keep = bores.boreHalfWidth - 1.6f;
  if (std::fabs(h.aside) > keep) {
    const engine::Vec3 off = engine::Vec3(pos.x, 0, pos.z) - h.foot;
    pos -= off * (1 - keep / std::fabs(h.aside));
  }
  pos.y = std::clamp(pos.y, 1.5f, bores.roofAt(std::min(std::fabs(h.aside), keep)) - 1.3f);
}

namespace {

/// How far from its centre a scenery piece of this shape stands in the way of a view, 0 for pieces that
/// hide nothing (flat ground, thin posts, people).
float blockRadius(const std::string& mesh, const engine::Vec3& scale) {
  if (mesh == "house-lit" || mesh == "house" || mesh == "building" || mesh == "shelter")
    return 0.5f * std::max(scale.x, scale.z) + 1.5f;
  if (mesh.rfind("tree", 0) == 0 || mesh == "pine" || mesh == "bush") return 3.2f * scale.x;
  return 0;
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float u = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  return glm::length(p - (a + ab * u));
}

}  // namespace

bool FollowCamera::viewBlocked(const engine::Vec3& from, const engine::Vec3& to, float margin) const {
  const glm::vec2 a(from.x, from.z), b(to.x, to.z);
  bool blocked = false;
  engine().forEachLive<TunnelBores>([&](TunnelBores& bores) {
    for (float u = 0; u <= 1.001f && !blocked; u += 0.05f)
      if (bores.under(from + (to - from) * u, 2).line >= 0) blocked = true;
  });
  engine().forEachLive<engine::StaticScenery>([&](engine::StaticScenery& s) {
    if (blocked) return;
    const glm::mat4 owner = s.object().worldMatrix();
    for (const auto& p : s.pieces) {
      if (p.mesh >= s.meshes.size()) continue;
      const float r = blockRadius(s.meshes[p.mesh], p.scale);
      if (r <= 0) continue;
      const float reach = r + margin;
      const glm::vec4 w = owner * glm::vec4(p.position, 1);
      if (segmentDistance({w.x, w.z}, a, b) < reach) {
        blocked = true;
        return;
      }
    }
  });
  // The line's own buildings (station houses) are objects of their own.
  if (!blocked)
    engine().forEachLive<engine::MeshRenderer>([&](engine::MeshRenderer& mr) {
      if (blocked || (mr.mesh != "building" && mr.mesh != "shelter")) return;
      const engine::Object& o = mr.object();
      const engine::Vec3 c = o.position(), sc = o.localScale();
      if (segmentDistance({c.x, c.z}, a, b) < 0.5f * std::max(sc.x, sc.z) + 1.5f + margin) blocked = true;
    });
  return blocked;
}

engine::Vec3 FollowCamera::endSpot(const engine::Vec3& at, const engine::Vec3& flat, const engine::Vec3& right) const {
  const engine::Vec3 nose = at + flat * 4.f + engine::Vec3(0, 1.5f, 0);
  for (const float side : {-1.f, 1.f})
    for (const float ahead : {16.f, 8.f, 24.f}) {
      const engine::Vec3 spot = at + flat * ahead + right * (side * 16.f) + engine::Vec3(0, 6.5f, 0);
      if (!viewBlocked(spot, nose)) return spot;
    }
  return at + flat * 16.f - right * 16.f + engine::Vec3(0, 9, 0);
}

engine::Vec3 FollowCamera::tracksideSpot(const engine::Vec3& at, const engine::Vec3& flat,
                                         const engine::Vec3& right) const {
  const engine::Vec3 eye(0, 3.5f, 0), body(0, 2, 0);
  // Along the way itself where the level's guide knows it (round a curve the spot stays beside the
  // line), else straight ahead.
  const RouteGuide* guide = nullptr;
  engine().forEachLive<RouteGuide>([&](RouteGuide& g) { guide = &g; });
  const float s0 = guide ? guide->trainS() : 0;
  auto line = [&](float ahead) {
    return guide ? guide->pointAt(s0 + ahead) + engine::Vec3(0, at.y, 0) : at + flat * ahead;
  };
  // A spot `ahead` metres on and `aside` off the line, from which the line from `from` to `to` times
  // `ahead` is in plain view, and nothing hides the view within a few metres of it (a wall, a crown).
  auto spotClear = [&](float ahead, float aside, float from, float to, engine::Vec3& spot) {
    engine::Vec3 side = right;
    if (guide) {
      const engine::Vec3 d = line(ahead + 2) - line(ahead - 2);
      if (glm::length(engine::Vec3(d.x, 0, d.z)) > 1e-3f) side = glm::normalize(engine::Vec3(d.z, 0, -d.x));
    }
    spot = line(ahead) + side * aside + eye;
    if (viewBlocked(spot, spot, 4)) return false;
    for (float f = from; f <= to; f += 0.1f)
      if (viewBlocked(spot, line(ahead * f) + body)) return false;
    return true;
  };
  engine::Vec3 spot;
  // The first spot from which the train is in plain view all the way in: now, as it comes and as it
  // passes.
  for (const float ahead : {tracksideAhead, tracksideAhead * 0.75f, tracksideAhead * 1.3f, tracksideAhead * 0.5f})
    for (const float aside : {tracksideAside, -tracksideAside, tracksideAside * 1.8f, -tracksideAside * 1.8f})
      if (spotClear(ahead, aside, 0, 1.3f, spot)) return spot;
  // No such spot (the train in or before a tunnel, whose hill hides it): one past the far mouth,
  // watching the line the train comes out on.
  for (const float ahead : {1.4f, 1.7f, 2.0f, 2.4f, 2.8f})
    for (const float aside : {tracksideAside, -tracksideAside})
      if (spotClear(tracksideAhead * ahead, aside, 0.6f, 1.2f, spot)) return spot;
  return line(tracksideAhead) + right * tracksideAside + eye;
}

}  // namespace gameplay
