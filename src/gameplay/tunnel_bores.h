// Where a level's line runs under a hill: each bore's centre line on the ground, with the hill's reach
// to either side and the bore's clear height. The driving camera asks it so that a view never stands
// inside the hill: it rides low inside the bore, or waits outside the mouth the train comes out of.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace gameplay {

class TunnelBores final : public engine::Behaviour<TunnelBores> {
 public:
  static void describe(engine::ClassBuilder<TunnelBores>& c);

  /// Centre lines, in the direction of travel, points a few metres apart at ground level.
  std::vector<std::vector<engine::Vec3>> lines;
  float hillHalfWidth = 19;  // the hill covers this far either side of the centre line
  float boreHalfWidth = 4.8f, boreHeight = 7.4f;

  struct Hit {
    int line = -1;         // which bore; -1: none
    size_t segment = 0;    // the centre line's segment nearest the point
    float aside = 0;       // signed distance from the centre line (positive: right of travel)
    engine::Vec3 foot{0};  // the centre line's point nearest to it
  };
  /// The bore whose hill covers the ground under `p` (widened by `margin`), if any.
  Hit under(const engine::Vec3& p, float margin = 0) const;
  /// The highest an eye `aside` metres off the centre line may be and stay clear of the bore's roof.
  float roofAt(float aside) const;
};

}  // namespace gameplay
