// The level catalogue is the one source of how many levels there are and which pattern each plays: the
// rules that count levels follow it, whatever its size.
#include <gtest/gtest.h>

#include "content/level_data.h"
#include "gameplay/level_manager.h"
#include "gameplay/line_shift.h"
#include "gameplay/trsffic_light.h"
#include "state/level_catalogue.h"

namespace {

using gameplay::TrsfficLight;
using state::LevelCatalogue;

TEST(LevelCatalogue, CountsLevelsAndPlacesEachInItsPattern) {
  struct Case {
    LevelCatalogue c;
    int32_t level;
    bool has;
    int32_t pattern;  // for a level it has
  };
  const Case cases[] = {
      {{20, 5}, 1, true, 1},  {{20, 5}, 20, true, 20},  {{20, 5}, 21, true, 1}, {{20, 5}, 100, true, 20},
      {{20, 5}, 0, false, 0}, {{20, 5}, 101, false, 1}, {{3, 2}, 4, true, 1},   {{3, 2}, 6, true, 3},
      {{3, 2}, 7, false, 1},  {{3, 2}, -2, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.c.patterns) + "x" + std::to_string(k.c.variations) + " level " +
                 std::to_string(k.level));
    EXPECT_EQ(k.c.has(k.level), k.has);
    if (k.has) {
      EXPECT_EQ(k.c.patternOf(k.level), k.pattern);
    }
  }
  EXPECT_EQ((LevelCatalogue{3, 2}.total()), 6);
  // What the level files make.
  EXPECT_EQ(content::levelCatalogue().total(), content::kPatternPositions * content::kVariations);
}

TEST(LevelCatalogue, SignalsJunctionsAndEnvironmentsFollowIt) {
  const LevelCatalogue small{3, 2};
  // Every fifth level reroutes, as long as the catalogue has it.
  EXPECT_TRUE(TrsfficLight::isReroutingLevel(5, small));
  EXPECT_FALSE(TrsfficLight::isReroutingLevel(4, small));
  EXPECT_FALSE(TrsfficLight::isReroutingLevel(10, small));
  EXPECT_TRUE(TrsfficLight::isReroutingLevel(10, content::levelCatalogue()));

  gameplay::LineShift lever;
  lever.catalogue = small;
  lever.junctions = {{2, {}, false, {}}};
  EXPECT_EQ(lever.junctionOf(2), &lever.junctions[0]);
  EXPECT_EQ(lever.junctionOf(5), &lever.junctions[0]);  // the second variation of pattern 2
  EXPECT_EQ(lever.junctionOf(4), nullptr);
  EXPECT_EQ(lever.junctionOf(8), nullptr);  // past the catalogue, though 8 would be pattern 2

  gameplay::LevelManager manager;
  manager.catalogue = small;
  manager.cycle = {{0, {}, false}, {1, {}, true}, {2, {}, false}};
  ASSERT_TRUE(manager.environmentOf(5).has_value());
  EXPECT_EQ(manager.environmentOf(5)->environment, 1);
  EXPECT_TRUE(manager.environmentOf(5)->thunder);
  EXPECT_FALSE(manager.environmentOf(7).has_value());
}

}  // namespace
