// The locomotive controller: drives the train root along the track at throttle × maximum speed.
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/component.h"

namespace rail {

class RailCar;
class TrackPiece;

/// What the driving panel relies on: engine flag, maximum speed, throttle, lights, horn and bell.
/// While the engine is off the locomotive does not drive and its brakes hold.
///
/// The train root carries RigidBody + Locomotive (+ DoorController, KeyboardInput); the loco's models
/// are children of the root and move with it. Cars are RailCar objects naming this locomotive (see
/// rail_car.h). Getting onto the track: when the scene starts, and whenever someone else moved or turned
/// the root since the locomotive last placed it (level set-up placing it at a start pose, usually while
/// kinematic), the locomotive snaps the root to the nearest point of the nearest active TrackPiece, takes
/// the direction of travel from the root's forward (+z) and stands still. Then, in every fixed step
/// (before the engine's contact pass), it moves the root and places every car at its spacing along the
/// route the train covers. While the root's RigidBody is kinematic nothing moves and the speed is 0.
///
/// Speed, in km/h and game seconds: towards a higher target it accelerates at `acceleration`, fading
/// with speed (0 to 60 in about 8 s); towards a lower one, throttle 0 included, it eases off with the
/// service brake (`serviceBrake`); with `brakes` on or the engine off it stops with `fullBrake`
/// (60 to 0 in 4 s). Changing direction first slows to 0. A train whose front (or, in reverse, its last
/// car) reaches a track end with no active piece beyond stops there as at a buffer stop.
///
/// Lights: the flags of the loco and of each car (all off at the start); every descendant object named
/// "Lights" (or "CabinLights") of the root, outside the cars, and of each car is shown while its flag
/// is on, from the scene start. Horn and bell: AudioSources on the root or below it, on an object named
/// "horn" / "bell" or with that clip name; give them playOnEnable = false (or keep their objects hidden)
/// so they are silent until asked; the bell should be looped.
///
/// Published as "Locomotive": operations toggleEngine, toggleLights, toggleCabinLights, honk,
/// toggleBell, snapToTrack, setEngine(bool), setThrottle(float), setMaxSpeed(float), setBrakes(bool);
/// values speed (km/h, absolute), signedSpeed, engineOn, maxSpeed, throttle, brakes, lightsOn,
/// cabinLightsOn, hornPlaying, bellPlaying, onTrack, odometer.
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

  // Handling, in km/h per second of game time.
  float acceleration = 8.5f;  // at standstill; traction fades linearly to nothing at `tractionFade`
  float tractionFade = 250;   // km/h
  float serviceBrake = 5;     // towards a lower target, throttle 0 included
  float fullBrake = 15;       // brakes on or engine off

  /// Flips the engine-on flag.
  void toggleEngine();
  /// Puts the train on the nearest active track now, standing (see above).
  void snapToTrack();
  /// Whether the train stands on a track piece (false until some active piece exists).
  bool onTrack() const { return onTrack_; }
  /// The piece under the locomotive's centre and the distance along it from its start.
  TrackPiece* piece() const;
  float pieceDistance() const;
  /// Metres along the route, forward positive, from where the train was last put on the track.
  double odometer() const { return u_; }
  /// Whether the last move ended against a buffer stop.
  bool atBufferStop() const { return buffer_; }

  /// Cars join and leave (RailCar does it); the locomotive places the joined ones.
  void addCar(RailCar& car);
  void removeCar(RailCar& car);
  size_t carCount() const { return cars_.size(); }

  void onCreate() override;
  void onStart() override;
  void onFixedUpdate(double dt) override;

 private:
  /// One piece of the route the train covers. Along the route coordinate u the piece runs from
  /// u = base to base + length, from its start (forward) or from its end (!forward).
  struct Span {
    engine::ComponentId piece;
    double base = 0;
    float length = 0;
    bool forward = true;
  };

  bool movedByOthers() const;
  void updateSpeed(float dt);
  void move(double metres);
  /// Extends the route to reach from u − rear to u + front; false where a track end stops it.
  bool extendAhead(double reach);
  bool extendBehind(double reach);
  void trim(float front, float rear);
  bool continuation(const Span& from, bool ahead, Span& out) const;
  bool poseAt(double u, engine::Vec3& pos, engine::Vec3& dir) const;
  void place();
  void reach(float& front, float& rear);
  engine::Component* sound(const char* name) const;
  // The horn and the bell are asked about every frame: each is found in the train's tree once and
  // kept while it lives there under its name.
  mutable std::vector<std::pair<const char*, engine::ComponentId>> sounds_;

  std::vector<Span> spans_;  // oldest (rear) first
  std::vector<engine::ComponentId> cars_;
  double u_ = 0;
  float speed_ = 0;  // km/h, signed
  bool onTrack_ = false;
  bool buffer_ = false;
  bool lights_ = false;
  bool cabinLights_ = false;
  engine::Vec3 placedPos_{0, 0, 0};
  engine::Quat placedRot_{1, 0, 0, 0};
};

}  // namespace rail
