// The door controller: commanded state at once, the door's object animated over game time.
#include "platform/rail/door_controller.h"

#include <algorithm>

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"

namespace rail {

namespace {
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

void DoorController::setDoor(int index, bool open) {
  Door& d = engine::at(doors, index, "no such door");
  if (d.open == open) return;
  d.open = open;
  engine::ObjectRef ref = object().findDescendant(d.object);
  engine::Object* o = ref.tryGet();
  if (!o) return;
  if (auto* anim = o->find<engine::Animator>(); anim && hasState(*anim, open ? "open" : "close")) {
    anim->play(open ? "open" : "close");
    return;
  }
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
    if (d.progress == goal) continue;
    const float step = openSeconds > 0 ? dt / openSeconds : 1.0f;
    d.progress = d.open ? std::min(1.0f, d.progress + step) : std::max(0.0f, d.progress - step);
    if (engine::Object* o = object().findDescendant(d.object).tryGet()) {
      const float e = d.progress * d.progress * (3 - 2 * d.progress);  // ease in and out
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
void DoorController::togglePassengerDoorsLeft() { setDoor(kPassengerLeft, !isDoorOpen(kPassengerLeft)); }
void DoorController::togglePassengerDoorsRight() { setDoor(kPassengerRight, !isDoorOpen(kPassengerRight)); }

}  // namespace rail
