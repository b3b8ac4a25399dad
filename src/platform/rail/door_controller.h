// The door controller: cabin and passenger doors, opened and closed with an animation.
#pragma once

#include <array>
#include <string>

#include "platform/engine/component.h"

namespace rail {

/// Four doors, each found by name among the descendants of the controller's object: "CabinDoorRight",
/// "CabinDoorLeft", "PassengerDoorsLeft", "PassengerDoorsRight". A door object with an engine Animator
/// holding the states "open" and "close" plays them; any other door object slides from the local pose it
/// had when first moved by `openOffset` over `openSeconds` of game time. Whether a door is open is the
/// last command, at once: a door without an object still opens and closes. Of several objects of a
/// door's name (models under one controller) the shown one moves. Each opening and closing plays the
/// AudioSource named "door" (or with that clip) below the controller, once.
class DoorController final : public engine::Behaviour<DoorController> {
 public:
  static void describe(engine::ClassBuilder<DoorController>& c);

  enum DoorIndex { kCabinRight = 0, kCabinLeft, kPassengerLeft, kPassengerRight, kDoorCount };
  struct Door {
    std::string object;       // name of the door object below the controller
    engine::Vec3 openOffset;  // local slide when open (no Animator)
    bool open = false;
    float progress = 0;  // 0 closed … 1 open (slide)
    bool hasClosedPose = false;
    engine::Vec3 closedPose{0, 0, 0};
  };
  std::array<Door, kDoorCount> doors{{{"CabinDoorRight", {0.6f, 0, 0}},
                                      {"CabinDoorLeft", {-0.6f, 0, 0}},
                                      {"PassengerDoorsLeft", {0, 0, -0.9f}},
                                      {"PassengerDoorsRight", {0, 0, 0.9f}}}};
  float openSeconds = 0.6f;

  /// Opens or closes a door by index; animates its object.
  void setDoor(int index, bool open);
  bool isDoorOpen(int index) const;
  bool isPassengerDoorsLeftOpen() const { return isDoorOpen(kPassengerLeft); }
  bool isPassengerDoorsRightOpen() const { return isDoorOpen(kPassengerRight); }
  void onUpdate() override;

  void openCabinDoorRight();
  void closeCabinDoorRight();
  bool isCabinDoorRightOpen() const;
  void openCabinDoorLeft();
  void closeCabinDoorLeft();
  bool isCabinDoorLeftOpen() const;
  void togglePassengerDoorsLeft();
  void togglePassengerDoorsRight();
};

}  // namespace rail
