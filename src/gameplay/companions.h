// Objects that are shown while their owner is shown: a pattern's junction, shared by the five levels of
// that pattern, is active exactly while one of those levels is.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace gameplay {

class Companions final : public engine::Behaviour<Companions> {
 public:
  static void describe(engine::ClassBuilder<Companions>& c);
  std::vector<engine::ObjectRef> objects;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace gameplay
