// The door controller: commanded state at once, the door's object animated over game time.
#include "platform/rail/door_controller.h"

#include <algorithm>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"

namespace rail {

namespace {
// The door object by name: among the shown objects first, so of several models under the controller
// the one on screen moves.
engine::ObjectRef findDoor(const engine::Object& root, const std::string& name) {
  engine::ObjectRef any;
  // Children go on in reverse so that they come off in order: for A, B the stack holds B, A and A
  // is visited first, then A's own children before B. The root itself is never tested.
  std::vector<engine::ObjectRef> stack(root.children().rbegin(), root.children().rend());
  while (!stack.empty()) {
    engine::ObjectRef r = stack.back();
    stack.pop_back();
    const engine::Object* o = r.tryGet();
    if (!o) continue;
    if (o->name() == name) {
      if (o->activeInHierarchy()) return r;
      // Remembers just the first hidden match and keeps searching, since a shown object of the
      // same name may still follow.
      if (!any.generation) any = r;
    }
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  return any;
}

// The door's sound: an AudioSource on an object named "door" below the controller, or playing that clip.
engine::AudioSource* doorSound(const engine::Object& o) {
  // The exact type check is what makes the static_cast valid. The object itself is tested before
  // its children, and a hidden source counts too, because setDoor shows it before playing.
  for (auto& c : o.components())
    if (engine::Object::infoOf(*c) == &engine::classInfo<engine::AudioSource>())
      if (auto* s = static_cast<engine::AudioSource*>(c.get()); o.name() == "door" || s->clip == "door") return s;
  for (engine::ObjectRef k : o.children())
    if (const engine::Object* c = k.tryGet())
      if (auto* s = doorSound(*c)) return s;
  return nullptr;
}

bool hasState(const engine::Animator& a, const char* name) {
  for (auto& s : a.states)
    if (s.name == name) return true;
  return false;
}
}  // namespace

void DoorController::describe(engine::ClassBuilder<DoorController>& c) {
  using D = DoorController;
  using V = engine::Value;
  c.name("DoorController");
  c.op("openCabinDoorRight", &D::openCabinDoorRight);
  c.op("closeCabinDoorRight", &D::closeCabinDoorRight);
  c.op("openCabinDoorLeft", &D::openCabinDoorLeft);
  c.op("closeCabinDoorLeft", &D::closeCabinDoorLeft);
  c.op("togglePassengerDoorsLeft", &D::togglePassengerDoorsLeft);
  c.op("togglePassengerDoorsRight", &D::togglePassengerDoorsRight);
  c.value("cabinDoorRightOpen", std::function<V(D&)>([](D& d) -> V { return d.isCabinDoorRightOpen(); }));
  c.value("cabinDoorLeftOpen", std::function<V(D&)>([](D& d) -> V { return d.isCabinDoorLeftOpen(); }));
  c.value("passengerDoorsLeftOpen", std::function<V(D&)>([](D& d) -> V { return d.isPassengerDoorsLeftOpen(); }));
  c.value("passengerDoorsRightOpen", std::function<V(D&)>([](D& d) -> V { return d.isPassengerDoorsRightOpen(); }));
}

// Records the command first, then starts the sound, then the motion: an Animator plays its own
// state, otherwise onUpdate slides the object towards the new state.
void DoorController::setDoor(int index, bool open) {
  Door& d = engine::at(doors, index, "no such door");
  // Repeating a command neither restarts the sound nor the animation.
  if (d.open == open) return;
  d.open = open;
  if (engine::AudioSource* s = doorSound(object())) {
    // A sound object plays while active: showing it may already start it.
    s->object().setActive(true);
    s->play();
  }
  engine::ObjectRef ref = findDoor(object(), d.object);
  engine::Object* o = ref.tryGet();
  if (!o) return;
  if (auto* anim = o->find<engine::Animator>(); anim && hasState(*anim, open ? "open" : "close")) {
    anim->play(open ? "open" : "close");
    return;
  }
  // Taken once, at the first sliding command. Taking it again on a reversal halfway would make the
  // half-open position the new closed one, and the door would drift by part of openOffset.
  if (!d.hasClosedPose) {
    d.closedPose = o->localPosition();
    d.hasClosedPose = true;
  }
}

bool DoorController::isDoorOpen(int index) const { return engine::at(doors, index, "no such door").open; }

void DoorController::onUpdate() {
  const float dt = static_cast<float>(engine().time().delta);
  for (Door& d : doors) {
    if (!d.hasClosedPose) continue;  // never slid (no object, or an Animator moves it)
    const float goal = d.open ? 1.0f : 0.0f;
    // Exact comparison works because the min and max below land on exactly 1 or 0.
    if (d.progress == goal) continue;
    // With openSeconds 2 and a frame of 0.02 s the step is 0.01, so a full slide takes about 100
    // updates; zero or negative openSeconds finishes in one.
    const float step = openSeconds > 0 ? dt / openSeconds : 1.0f;
    // Moves on from the current progress, so a command given mid-slide turns the door round
    // without a jump.
    d.progress = d.open ? std::min(1.0f, d.progress + step) : std::max(0.0f, d.progress - step);
    if (engine::Object* o = findDoor(object(), d.object).tryGet()) {
      // Progress 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
      const float e = d.progress * d.progress * (3 - 2 * d.progress);  // ease in and out
      // Computed from the closed pose each time rather than added to the last position, so
      // rounding errors don't build up.
      o->setLocalPosition(d.closedPose + d.openOffset * e);
    }
  }
}

void DoorController::openCabinDoorRight() { setDoor(kCabinRight, true); }
void DoorController::closeCabinDoorRight() { setDoor(kCabinRight, false); }
bool DoorController::isCabinDoorRightOpen() const { return isDoorOpen(kCabinRight); }
void DoorController::openCabinDoorLeft() { setDoor(kCabinLeft, true); }
void DoorController::closeCabinDoorLeft() { setDoor(kCabinLeft, false); }
bool DoorController::isCabinDoorLeftOpen() const { return isDoorOpen(kCabinLeft); }
// Toggles go by the commanded state, not the position: a door still sliding open is told to close.
void DoorController::togglePassengerDoorsLeft() { setDoor(kPassengerLeft, !isDoorOpen(kPassengerLeft)); }
void DoorController::togglePassengerDoorsRight() { setDoor(kPassengerRight, !isDoorOpen(kPassengerRight)); }

}  // namespace rail
