/*
 * Places the camera relative to a target in one of three views. follow does all the moving:
 * onLateUpdate calls it each frame with a smoothing share, while onStart and nextView call it with
 * 1 to jump straight into place. The share matters only to the chase view; the other two are set
 * exactly. yieldTo holds back the frame updates alone.
 */
#include "gameplay/follow_camera.h"

#include <cmath>
#include <vector>

#include "platform/engine/engine.h"

namespace gameplay {

void FollowCamera::describe(engine::ClassBuilder<FollowCamera>& c) {
  c.name("FollowCamera");
  c.field("target", &FollowCamera::target);
  c.op("nextView", &FollowCamera::nextView);
  c.value("view",
          std::function<engine::Value(FollowCamera&)>([](FollowCamera& f) { return std::string(viewName(f.view())); }));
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

void FollowCamera::onLateUpdate() {
  if (auto* y = yieldTo.tryGet(); y && y->enabled()) return;
  const float dt = float(engine().time().delta);
  // This form makes the catching up independent of frame rate: two short frames close as much of
  // the gap as one long one. With stiffness 6 and a 60th of a second the share is about 0.095.
  follow(1 - std::exp(-stiffness * dt));
}

engine::Object* FollowCamera::findCab(engine::Object& root) {
  // The found cab is reused while it is shown. Once hidden or gone, as when another model is
  // shown, the tree is searched again.
  if (engine::Object* c = cab_.tryGet(); c && c->activeInHierarchy()) return c;
  cab_ = {};
  std::vector<engine::Object*> stack{&root};
  while (!stack.empty()) {
    engine::Object* o = stack.back();
    stack.pop_back();
    // Skips the whole branch below a hidden object, so a hidden model's cab is not picked.
    if (!o->activeInHierarchy()) continue;
    if (o != &root && o->name() == "Cab") {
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
  // Drops the slope so the camera stays level. A target pointing straight up or down leaves
  // nothing to normalize, so a fixed direction stands in.
  const engine::Vec3 flat = glm::length(engine::Vec3(fwd.x, 0, fwd.z)) > 1e-4f
                                ? glm::normalize(engine::Vec3(fwd.x, 0, fwd.z))
                                : engine::kForward;
  const engine::Vec3 right{flat.z, 0, -flat.x};
  const engine::Vec3 at = tg->position();
  engine::Object& me = object();
  switch (view_) {
    case View::Chase: {
      const engine::Vec3 want = at - flat * back + engine::Vec3(0, up, 0);
      const engine::Vec3 pos = me.position() + (want - me.position()) * t;
      me.setPosition(pos);
      // Aims from the smoothed position, not the wanted one, so the train stays framed while the
      // camera lags.
      me.setRotation(engine::lookRotation(at + flat * lookAhead + engine::Vec3(0, 1.5f, 0) - pos));
      break;
    }
    case View::Cab: {
      // The driver's eye in the front of the shown model's cab (an object named "Cab"), fixed to it: a
      // lagging view would swim through the cab's walls.
      engine::Object* cab = findCab(*tg);
      const engine::Vec3 eye = cab ? cab->position() + flat * 1.0f + engine::Vec3(0, 0.7f, 0)
                                   : at + flat * cabForward + engine::Vec3(0, cabUp, 0);
      me.setPosition(eye);
      me.setRotation(engine::lookRotation(flat * 60.f - engine::Vec3(0, 2.f, 0)));
      break;
    }
    case View::Trackside: {
      // A new spot ahead once the train has gone past the last one (or left it far behind in reverse).
      const float along = glm::dot(at - spot_, flat);
      // With the defaults a spot starts 110 ahead and is replaced once it lies 40 behind. In
      // reverse along only falls, so the distance limit of 165 takes over, after about 54 on
      // straight track.
      if (!spotSet_ || along > tracksidePassed || glm::length(at - spot_) > tracksideAhead * 1.5f) {
        spot_ = at + flat * tracksideAhead + right * tracksideAside + engine::Vec3(0, 3.5f, 0);
        spotSet_ = true;
      }
      me.setPosition(spot_);
      me.setRotation(engine::lookRotation(at + engine::Vec3(0, 2, 0) - spot_));
      break;
    }
  }
}

}  // namespace gameplay
