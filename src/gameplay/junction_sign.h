// The sign before a level's junction: which way leads on to the finish ("LEFT", "RIGHT" or
// "STRAIGHT", as the lever's label names the ways). It stands on the level object, so the live one is
// the level being played; the driving panel reads it to show whether the lever is set the right way.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace gameplay {

class JunctionSign final : public engine::Behaviour<JunctionSign> {
 public:
  static void describe(engine::ClassBuilder<JunctionSign>& c);

  std::string leadsOn;

  /// The way that leads on at the level being played, "" where it has no junction.
  static std::string current(engine::Engine& e);
};

}  // namespace gameplay
