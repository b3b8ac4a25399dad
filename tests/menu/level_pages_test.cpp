// The level panel's pages: one shown at a time, arrows only where there is a page to turn to, a level
// on another page paged to when a player goes for it, the panel opening where play goes on, and a
// sideways swipe turning one page the way the finger pulls it.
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

TEST_F(Pages, ASidewaysSwipeTurnsOnePageAndNothingElseDoes) {
  panel->setActive(true);
  e.frame(engine::Time::kFixedStep);
  struct Case {
    const char* what;
    engine::Vec2 from, to;
    int page;  // shown after the gesture, starting from page 1 (index 1)
  };
  const Case cases[] = {
      {"pulled to the left", {800, 360}, {500, 380}, 2},
      {"pulled to the right", {500, 360}, {800, 340}, 0},
      {"too short (a tap that wobbled)", {600, 360}, {700, 360}, 1},
      {"mostly upwards", {600, 200}, {760, 500}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pages->showPage(1);
    e.input().pointerMove(c.from);
    e.input().pointerDown(c.from);
    e.frame(engine::Time::kFixedStep);
    e.input().pointerMove((c.from + c.to) * 0.5f);
    e.frame(engine::Time::kFixedStep);
    e.input().pointerMove(c.to);
    e.input().pointerUp(c.to);
    e.frame(engine::Time::kFixedStep);
    EXPECT_EQ(shown(), c.page);
  }
  // A second finger's sweep is not a swipe: it is the first finger that turns pages.
  pages->showPage(1);
  e.input().pointerDown({800, 360}, 1);
  e.frame(engine::Time::kFixedStep);
  e.input().pointerUp({400, 360}, 1);
  e.frame(engine::Time::kFixedStep);
  EXPECT_EQ(shown(), 1);
}

}  // namespace
