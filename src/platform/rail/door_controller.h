// The door controller: cabin and passenger doors, opened and closed with an animation.
#pragma once

#include "platform/engine/component.h"

namespace rail {

class DoorController final : public engine::Behaviour<DoorController> {
 public:
  static void describe(engine::ClassBuilder<DoorController>& c);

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
