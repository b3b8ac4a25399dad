// The train as the player last saw it, kept on screen while the train itself is switched off: the end
// of a level (a crash, the finish) and the pause switch the train root off, which would leave an empty
// line behind the menus. A copy of the shown model stands in, posed part by part as the train was, and
// goes away when the train is switched on again.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/component.h"

namespace gameplay {

class TrainStandIn final : public engine::Behaviour<TrainStandIn> {
 public:
  static void describe(engine::ClassBuilder<TrainStandIn>& c);

  engine::ObjectRef train;                // the train root
  std::vector<engine::ObjectRef> models;  // its models, one shown
  /// Builds a copy of model `i` under `parent`; the copies are made the first time each is needed.
  std::function<engine::ObjectRef(int i, engine::ObjectRef parent)> build;

  bool showing() const { return showing_ >= 0; }

  void onLateUpdate() override;

 private:
  std::vector<engine::ObjectRef> copies_;
  int showing_ = -1;
};

}  // namespace gameplay
