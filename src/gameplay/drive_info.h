// The driver's board: how far it is to the next station, the next signal and the finish, kept up to
// date while driving from the level's route guide.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace gameplay {

class DriveInfo final : public engine::Behaviour<DriveInfo> {
 public:
  static void describe(engine::ClassBuilder<DriveInfo>& c);

  engine::Ref<engine::UiText> label;

  /// A distance as the board writes it: metres in tens below a kilometre, then kilometres.
  std::string distance(float metres) const;

  void onUpdate() override;

 private:
  struct Shown {
    bool station, atStation;
    long long stationStep;
    bool signal, red;
    long long signalStep, finishStep;
    uint32_t revision;
    bool operator==(const Shown&) const = default;
  };
  Shown shown_{};
  bool written_ = false;
  std::string board_;
};

}  // namespace gameplay
