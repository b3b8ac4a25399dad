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

void RailCar::onStart() {
  started_ = true;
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
