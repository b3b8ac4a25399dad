// The level panel's pages: one shown at a time, arrows only where there is a page to turn to, a level
// on another page paged to when a player goes for it, and the panel opening where play goes on.
#include <gtest/gtest.h>

#include "menu/level_pages.h"
#include "platform/engine/engine.h"

namespace {

struct Pages : ::testing::Test {
  engine::Engine e;
  engine::ObjectRef panel, prev, next;
  menu::LevelPages* pages = nullptr;
  std::vector<engine::ObjectRef> tiles;  // each tile's first child is its level button
  void SetUp() override {
    panel = e.createObject("Panel");
    panel->setActive(false);
    pages = &panel->add<menu::LevelPages>();
    prev = e.createObject("Prev", panel);
    next = e.createObject("Next", panel);
    pages->previousButton = prev;
    pages->nextButton = next;
    for (int p = 0; p < 3; ++p) {
      pages->pages.push_back(e.createObject("Page", panel));
      for (int t = 0; t < 2; ++t) {
        engine::ObjectRef tile = e.createObject("Tile", pages->pages.back());
        e.createObject("Level", tile)->setActive(p == 0);
        tiles.push_back(tile);
      }
    }
  }
  int shown() const {
    int n = -1;
    for (size_t i = 0; i < pages->pages.size(); ++i)
      if (pages->pages[i]->activeSelf()) n = n == -1 ? int(i) : -2;
    return n;
  }
};

TEST_F(Pages, OneAtATimeWithArrowsOnlyWhereThereIsMore) {
  pages->showPage(0);
  EXPECT_EQ(shown(), 0);
  EXPECT_FALSE(prev->activeSelf());
  EXPECT_TRUE(next->activeSelf());
  pages->nextPage();
  pages->nextPage();
  pages->nextPage();  // past the end stays on the last
  EXPECT_EQ(shown(), 2);
  EXPECT_TRUE(prev->activeSelf());
  EXPECT_FALSE(next->activeSelf());
}

TEST_F(Pages, OpensOnTheFurthestOpenLevelAndPagesToAHiddenOne) {
  tiles[3]->child(0)->setActive(true);  // a level on page 2 is open
  panel->setActive(true);
  EXPECT_EQ(shown(), 1);
  engine::ObjectRef far = tiles[5]->child(0);
  EXPECT_FALSE(far->activeInHierarchy());
  far->setActive(true);
  EXPECT_TRUE(e.ui().reveal(far));
  EXPECT_EQ(shown(), 2);
  panel->setActive(false);
  EXPECT_FALSE(e.ui().reveal(tiles[0]->child(0)));  // the closed panel is not a page to turn
}

}  // namespace
