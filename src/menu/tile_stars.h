// A level tile's stars: the best the player has earned on that level, read from the records store
// each time the level panel opens; hidden while the level was never finished.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace menu {

class TileStars final : public engine::Behaviour<TileStars> {
 public:
  static void describe(engine::ClassBuilder<TileStars>& c);

  int32_t level = 0;
  std::vector<engine::ObjectRef> lamps;  // one per star, lit up to the best
  engine::Vec4 litColour{0.98f, 0.78f, 0.2f, 1};
  engine::Vec4 unlitColour{0.1f, 0.2f, 0.35f, 1};

  /// Lights the lamps for the stored best; the row shows only once the level was finished.
  void refresh();
  void onEnable() override;
};

}  // namespace menu
