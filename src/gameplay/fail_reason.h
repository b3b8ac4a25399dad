// Says on the level-failed card what ended the level: the hazard the train ran into first, told by the
// name the scene gives its hazard zones.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui.h"

namespace gameplay {

class FailReason final : public engine::Behaviour<FailReason> {
 public:
  static void describe(engine::ClassBuilder<FailReason>& c);

  engine::Ref<engine::UiText> label;

  /// What the card says for a hazard of that name.
  std::string reasonFor(std::string_view hazard) const;

  void onTriggerEnter(engine::Collider& other) override;

 private:
  bool told_ = false;  // the first hazard ended the level; later contacts change nothing
};

}  // namespace gameplay
