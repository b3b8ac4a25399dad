// The notice that tells the player their progress cannot be saved, shown once over any scene.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace state {

class StoreNotice final : public engine::Behaviour<StoreNotice> {
 public:
  static void describe(engine::ClassBuilder<StoreNotice>& c);

  /// Real seconds on screen: long enough to read, then it stands aside for the game.
  static constexpr double kShownSeconds = 10;

  /// Puts the notice on screen, kept across scene loads, saying why in `why` under the string table's
  /// text of `titleKey`.
  static engine::ObjectRef show(engine::Engine& e, const std::string& why,
                                const std::string& titleKey = "notice.not_saved");

  void onUpdate() override;

  double until = 0;  // unscaled time at which it goes

 private:
  std::string why_, titleKey_;  // the reason, and the string table's key of the title
};

}  // namespace state
