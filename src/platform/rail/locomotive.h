// The locomotive controller: drives the train root along the track at throttle × maximum speed.
#pragma once

#include "platform/engine/component.h"

namespace rail {

/// What the driving panel relies on: engine flag, maximum speed, throttle, lights, horn and bell.
/// While the engine is off the locomotive does not drive and its brakes hold.
class Locomotive final : public engine::Behaviour<Locomotive> {
 public:
  static void describe(engine::ClassBuilder<Locomotive>& c);

  bool engineOn = false;
  float maxSpeed = 60;  // km/h under full throttle
  float throttle = 0;   // −1 … 1: target speed = throttle × maxSpeed; negative drives in reverse
  bool brakes = false;  // holds the brakes whatever the throttle

  /// Signed speed along the track in km/h (negative in reverse).
  float speedKmh() const;

  void toggleLights();
  void toggleCabinLights();
  bool lightsOn() const;
  bool cabinLightsOn() const;
  /// Sounds the horn; a horn still sounding is not restarted.
  void honk();
  /// Starts the bell, or stops it if it rings.
  void toggleBell();
  bool hornPlaying() const;
  bool bellPlaying() const;
};

}  // namespace rail
