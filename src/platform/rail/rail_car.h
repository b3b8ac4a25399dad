// A car of a train: follows the locomotive along the track at a fixed distance.
#pragma once

#include "platform/engine/component.h"

namespace rail {

/// Placed every fixed step `spacing` metres behind the locomotive along the route it travelled
/// (through junctions, forward and in reverse). Its colliders move with it.
///
/// A car object may be a child (at any depth) of the train root, e.g. inside a train model, or a root
/// object of its own; its world pose is set either way. As a descendant of the root it shares the root's
/// RigidBody: its colliders meet zones, its contacts reach the root's components as well as its own, and
/// hiding the root or the model hides it. A root-level car needs a RigidBody of its own for its colliders
/// to meet zones (its kinematic flag is not read: the locomotive's root holds the whole train).
/// A car joins its locomotive when the scene starts or when it is enabled later, and leaves it while
/// disabled, so only the cars of the shown model follow. Where the track behind a freshly placed train
/// is shorter than a car's spacing, the car waits at the track's end until the train draws it out.
class RailCar final : public engine::Behaviour<RailCar> {
 public:
  static void describe(engine::ClassBuilder<RailCar>& c);
  engine::Ref<class Locomotive> locomotive;
  float spacing = 15;  // metres between the locomotive's centre and this car's centre
  bool lightsOn = false;
  bool cabinLightsOn = false;

  /// Shows its "Lights" and "CabinLights" objects as its flags say (the locomotive calls it on toggles).
  void showLamps();

  void onStart() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void join();
  bool started_ = false;
  engine::Ref<Locomotive> joined_;
};

/// Shows or hides every object named `name` below `o`; with `skipCars`, not inside cars.
void showLamps(engine::Object& o, const char* name, bool on, bool skipCars);

}  // namespace rail
