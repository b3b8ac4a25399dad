/*
 * Reads a level's best star count from the records and paints it on a row of lamps, on each enable
 * and on each refresh.
 */
#include "menu/tile_stars.h"

#include "platform/engine/engine.h"
#include "state/record_keys.h"

namespace menu {

void TileStars::describe(engine::ClassBuilder<TileStars>& c) {
  c.name("TileStars");
  c.value("level", &TileStars::level);
  c.field("lamps", &TileStars::lamps);
  c.op("refresh", &TileStars::refresh);
  c.value("best", std::function<engine::Value(TileStars&)>([](TileStars& t) -> engine::Value {
            return int64_t{state::levelBest(t.engine(), t.level).stars};
          }));
}

void TileStars::onEnable() { refresh(); }

void TileStars::refresh() {
  const int32_t stars = state::levelBest(engine(), level).stars;
  for (size_t i = 0; i < lamps.size(); ++i) {
    engine::Object* o = lamps[i].tryGet();
    if (!o) continue;
    // With 2 stars and three lamps, all three show: 0 and 1 lit, 2 unlit. With 0 stars all are
    // hidden.
    o->setActive(stars > 0);
    if (auto* img = o->find<engine::UiImage>()) img->color = int32_t(i) < stars ? litColour : unlitColour;
  }
}

}  // namespace menu
