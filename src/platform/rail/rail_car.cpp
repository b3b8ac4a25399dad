// Rail cars: placed by their locomotive every fixed step; they only announce themselves to it.
#include "platform/rail/rail_car.h"

#include "platform/rail/locomotive.h"

namespace rail {

void RailCar::describe(engine::ClassBuilder<RailCar>& c) {
  c.name("RailCar");
  c.field("locomotive", &RailCar::locomotive);
  c.value("spacing", &RailCar::spacing);
  c.value("lightsOn", &RailCar::lightsOn);
  c.value("cabinLightsOn", &RailCar::cabinLightsOn);
}

void showLamps(engine::Object& o, const char* name, bool on, bool skipCars) {
  for (engine::ObjectRef k : o.children()) {
    engine::Object* c = k.tryGet();
    if (!c) continue;
    if (skipCars && c->find<RailCar>()) continue;
    if (c->name() == name) c->setActive(on);
    showLamps(*c, name, on, skipCars);
  }
}

void RailCar::showLamps() {
  rail::showLamps(object(), "Lights", lightsOn, false);
  rail::showLamps(object(), "CabinLights", cabinLightsOn, false);
}

void RailCar::onStart() {
  started_ = true;
  showLamps();
  join();
}

void RailCar::onEnable() {
  // Fields are filled after the component is added, so the first join waits for the scene start.
  if (started_) join();
}

void RailCar::onDisable() {
  if (Locomotive* l = joined_.tryGet()) l->removeCar(*this);
  joined_ = {};
}

void RailCar::join() {
  Locomotive* l = locomotive.tryGet();
  if (!l) return;
  l->addCar(*this);
  joined_ = l;
}

}  // namespace rail
