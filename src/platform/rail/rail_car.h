// A car of a train: follows the locomotive along the track at a fixed distance.
#pragma once

#include "platform/engine/component.h"

namespace rail {

/// Placed every fixed step `spacing` metres behind the locomotive along the route it travelled
/// (through junctions, forward and in reverse). Its colliders move with it.
class RailCar final : public engine::Behaviour<RailCar> {
 public:
  static void describe(engine::ClassBuilder<RailCar>& c);
  engine::Ref<class Locomotive> locomotive;
  float spacing = 15;  // metres between the locomotive's centre and this car's centre
  bool lightsOn = false;
  bool cabinLightsOn = false;
};

}  // namespace rail
