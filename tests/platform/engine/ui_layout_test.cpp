// The screen rule: the reference layout fitted into the safe area, anchors on the screen or the parent,
// backdrops under the insets, and tap targets a thumb can hit on touch screens.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/playback.h"
#include "platform/engine/ui.h"

namespace {

using engine::Rect;
using engine::ScreenInfo;
using engine::Vec2;

engine::ObjectRef rect(engine::Engine& e, engine::ObjectRef parent, Vec2 anchor, Vec2 offset, Vec2 size,
                       bool stretch = false) {
  engine::ObjectRef o = e.createObject("r", parent);
  auto& r = o->add<engine::UiRect>();
  r.anchor = anchor;
  r.pivot = anchor;
  r.offset = offset;
  r.size = size;
  r.stretch = stretch;
  return o;
}

void expectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.min.x, want.min.x, 0.01) << what;
  EXPECT_NEAR(got.min.y, want.min.y, 0.01) << what;
  EXPECT_NEAR(got.max.x, want.max.x, 0.01) << what;
  EXPECT_NEAR(got.max.y, want.max.y, 0.01) << what;
}

TEST(ScreenRule, TheReferenceFitsTheSafeAreaOnEveryShape) {
  struct Case {
    ScreenInfo screen;
    float scale;  // device pixels per reference unit
  };
  const Case cases[] = {
      {{{1280, 720}, 1, false, {}}, 1},
      {{{640, 360}, 1, false, {}}, 0.5f},
      {{{800, 600}, 1, false, {}}, 0.625f},           // width decides on 4:3
      {{{2560, 1080}, 1, false, {}}, 1.5f},           // height decides on ultra-wide
      {{{844, 390}, 3, true, {}}, 3 * 390 / 720.0f},  // device pixels
      {{{844, 390}, 1, true, {44, 0, 44, 21}}, 369 / 720.0f},
      {{{720, 1280}, 1, false, {}}, 0.5625f},  // portrait
  };
  for (const Case& c : cases) {
    engine::Engine e;
    e.ui().setScreen(c.screen);
    EXPECT_NEAR(e.ui().scale(), c.scale, 1e-4) << c.screen.size.x << "x" << c.screen.size.y;
  }
}

TEST(ScreenRule, AnchorsPlaceInTheSafeAreaAndBackdropsCoverTheScreen) {
  engine::Engine e;
  e.ui().setScreen({{1000, 500}, 2, false, {40, 10, 60, 20}});  // 2000 × 1000 device pixels
  const float s = e.ui().scale();                               // (1000 - 60) / 720 device px a unit
  ASSERT_NEAR(s, 940.0f / 720, 1e-4);
  engine::ObjectRef back = rect(e, {}, {0, 0}, {0, 0}, {0, 0}, true);
  engine::ObjectRef topRight = rect(e, back, {1, 1}, {-10, -10}, {100, 50});
  engine::ObjectRef bottomLeft = rect(e, {}, {0, 0}, {0, 0}, {100, 50});
  engine::ObjectRef centre = rect(e, {}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  expectRect(e.ui().rectOf(*back), {{0, 0}, {2000, 1000}}, "backdrop");
  expectRect(e.ui().rectOf(*topRight), {{1880 - 110 * s, 980 - 60 * s}, {1880 - 10 * s, 980 - 10 * s}}, "top-right");
  expectRect(e.ui().rectOf(*bottomLeft), {{80, 40}, {80 + 100 * s, 40 + 50 * s}}, "bottom-left");
  const Vec2 mid{(80 + 1880) / 2.0f, (40 + 980) / 2.0f};
  expectRect(e.ui().rectOf(*centre), {mid - Vec2{100, 50} * s, mid + Vec2{100, 50} * s}, "centre");

  // A child anchors on its parent panel, not on the screen.
  engine::ObjectRef child = rect(e, centre, {1, 0}, {0, 0}, {20, 10});
  const Rect p = e.ui().rectOf(*centre);
  expectRect(e.ui().rectOf(*child), {{p.max.x - 20 * s, p.min.y}, {p.max.x, p.min.y + 10 * s}}, "child");
}

TEST(ScreenRule, TapTargetsOnTouchScreensAreAtLeastAThumbWide) {
  engine::Engine e;
  engine::ObjectRef small = rect(e, {}, {0.5f, 0.5f}, {0, 0}, {40, 30});
  small->add<engine::UiImage>();
  small->add<engine::UiButton>();
  engine::ObjectRef label = rect(e, {}, {0.5f, 0.5f}, {0, 0}, {40, 30});

  e.ui().setScreen({{844, 390}, 3, false, {}});
  EXPECT_LT(e.ui().rectOf(*small).size().y, 48 * 3);  // a mouse needs no more
  const uint64_t before = e.ui().screenVersion();
  e.ui().setScreen({{844, 390}, 3, true, {}});
  EXPECT_GT(e.ui().screenVersion(), before);
  const Rect r = e.ui().rectOf(*small);
  EXPECT_NEAR(r.size().x, 48 * 3, 0.01);
  EXPECT_NEAR(r.size().y, 48 * 3, 0.01);
  EXPECT_NEAR(r.center().x, 844 * 3 / 2.0f, 0.01);    // grown about its own centre
  EXPECT_LT(e.ui().rectOf(*label).size().y, 48 * 3);  // only what takes taps grows
}

TEST(ScreenRule, TextOnTouchScreensIsNeverDrawnBelowTheReadableSize) {
  engine::Engine e;
  engine::ObjectRef o = rect(e, {}, {0.5f, 0.5f}, {0, 0}, {200, 40});
  auto& t = o->add<engine::UiText>();
  struct Case {
    ScreenInfo screen;
    float fontSize, textScale;
    float pixels;  // device pixels
  };
  const float least = engine::Ui::kMinTouchText;
  const Case cases[] = {
      {{{1280, 720}, 1, false, {}}, 17, 1, 17},                         // the reference: as given
      {{{568, 320}, 2, false, {}}, 17, 1, 17 * 0.44375f * 2},           // a small window: scaled, no floor
      {{{568, 320}, 2, true, {}}, 17, 1, least * 2},                    // a small phone: raised to the floor
      {{{568, 320}, 2, true, {}}, 17, 1.2f, least * 1.2f * 2},          // large text raises the floor too
      {{{568, 320}, 2, true, {}}, 17, 0.85f, least * 2},                // small text stops at it
      {{{568, 320}, 2, true, {}}, 40, 1, 40 * 0.44375f * 2},            // big enough already
      {{{1366, 1024}, 2, true, {}}, 17, 1, 17 * (1366.0f / 1280) * 2},  // a tablet: scaled up
  };
  for (const Case& c : cases) {
    e.ui().setScreen(c.screen);
    e.ui().textScale = c.textScale;
    t.fontSize = c.fontSize;
    EXPECT_NEAR(e.ui().textPixels(t), c.pixels, 0.01f)
        << c.screen.size.x << "x" << c.screen.size.y << (c.screen.touch ? " touch" : "") << " size " << c.fontSize
        << " x" << c.textScale;
  }
}

// A playback's UI keeps the run's screen while the window changes under it, is drawn fitted into the
// window's middle, takes the window's pointer where it falls on that picture, and follows the window
// again once the playback is over.
TEST(ScreenRule, APlaybackKeepsItsScreenWhileTheWindowChanges) {
  struct Idle final : engine::Playback {
    std::optional<double> frame(double dt) override { return dt; }
    void frameEnd() override {}
  };
  engine::Engine e;
  engine::Ui& ui = e.ui();
  const ScreenInfo window{{1280, 720}, 1, false, {}}, phone{{844, 390}, 3, true, {47, 0, 47, 21}};
  ui.setScreen(window);
  e.play(std::make_unique<Idle>());
  {
    const engine::Input::Feeding feeding(e.input());
    ui.setScreen(phone);  // the run's own screen, fed by the playback
  }
  ui.setScreen({{1280, 720}, 1, false, {}});  // the front-end reports its window every frame
  EXPECT_EQ(ui.pixelSize(), Vec2(2532, 1170));
  EXPECT_TRUE(ui.screen().touch);
  EXPECT_EQ(ui.window().size, window.size);
  struct Case {
    Vec2 window;  // device pixels
    float scale;
    Vec2 offset;
  };
  const Case cases[] = {
      {{1280, 720}, 1280 / 2532.0f, {0, (720 - 1170 * 1280 / 2532.0f) / 2}},  // bands above and below
      {{800, 300}, 300 / 1170.0f, {(800 - 2532 * 300 / 1170.0f) / 2, 0}},     // bands at the sides
      {{2532, 1170}, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    const engine::Ui::Fit f = ui.fitIn(c.window);
    EXPECT_NEAR(f.scale, c.scale, 1e-5) << c.window.x;
    EXPECT_NEAR(f.offset.x, c.offset.x, 1e-3) << c.window.x;
    EXPECT_NEAR(f.offset.y, c.offset.y, 1e-3) << c.window.x;
  }
  // The window's middle is the layout's; a point of the band above it lies above the layout.
  const Vec2 mid = ui.fromWindow({640, 360});
  EXPECT_NEAR(mid.x, 1266, 0.01);
  EXPECT_NEAR(mid.y, 585, 0.01);
  EXPECT_GT(ui.fromWindow({640, 715}).y, 1170);
  ui.setScreen({{1000, 500}, 1, false, {}});  // resized while the run plays
  EXPECT_EQ(ui.pixelSize(), Vec2(2532, 1170));
  e.play(nullptr);
  EXPECT_EQ(ui.pixelSize(), Vec2(1000, 500));
  EXPECT_FALSE(ui.screen().touch);
  EXPECT_EQ(ui.fromWindow({10, 20}), Vec2(10, 20));
}

TEST(ScreenRule, AGridFillsRowsFromTheTopLeftCentredInItsRect) {
  engine::Engine e;  // 1280 × 720, one pixel a unit
  engine::ObjectRef grid = rect(e, {}, {0.5f, 0.5f}, {0, 0}, {1000, 600});
  auto& g = grid->add<engine::UiGrid>();
  g.columns = 3;
  g.cell = {100, 80};
  g.spacing = {20, 10};
  std::vector<engine::ObjectRef> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(rect(e, grid, {0.5f, 0.5f}, {0, 0}, {90, 60}));
  // Block: 3 × 100 + 2 × 20 = 340 wide, 2 × 80 + 10 = 170 high, centred on (640, 360).
  expectRect(e.ui().rectOf(*cells[0]), {{470 + 5, 445 - 70}, {470 + 95, 445 - 10}}, "first");
  expectRect(e.ui().rectOf(*cells[2]), {{710 + 5, 445 - 70}, {710 + 95, 445 - 10}}, "end of the first row");
  expectRect(e.ui().rectOf(*cells[3]), {{470 + 5, 355 - 70}, {470 + 95, 355 - 10}}, "second row");
  cells[1]->setActive(false);  // a hidden cell keeps its place: the others do not move
  expectRect(e.ui().rectOf(*cells[2]), {{710 + 5, 445 - 70}, {710 + 95, 445 - 10}}, "after hiding one");
}

// The left-handed panel: a layout mirrored from its own data, and mirrored back.
TEST(UiMirror, TwiceGivesTheLayoutBack) {
  engine::Engine e;
  e.ui().setScreen({{1280, 720}, 1, false, {}});
  engine::ObjectRef panel = e.createObject("Panel");
  engine::ObjectRef lever = e.createObject("Lever", panel);
  auto& r = lever->add<engine::UiRect>();
  r.anchor = r.pivot = {0, 0};
  r.offset = {72, 410};
  r.size = {96, 300};
  lever->add<engine::UiImage>().shape = "arrow-left";
  engine::ObjectRef label = e.createObject("Label", lever);
  auto& lr = label->add<engine::UiRect>();
  lr.anchor = lr.pivot = {0, 0.5f};
  lr.offset = {10, 0};
  lr.size = {50, 20};
  label->add<engine::UiText>().align = engine::UiText::Align::Left;
  const engine::Rect before = e.ui().rectOf(*lever), labelBefore = e.ui().rectOf(*label);
  engine::mirrorHorizontally(*panel);
  const engine::Rect after = e.ui().rectOf(*lever), labelAfter = e.ui().rectOf(*label);
  // The same distance from the other edge, the label on the other side of its parent, facing the other way.
  EXPECT_FLOAT_EQ(after.max.x, 1280 - before.min.x);
  EXPECT_FLOAT_EQ(after.min.y, before.min.y);
  EXPECT_FLOAT_EQ(labelAfter.max.x, 1280 - labelBefore.min.x);
  EXPECT_EQ(lever->get<engine::UiImage>().shape, "arrow-right");
  EXPECT_EQ(label->get<engine::UiText>().align, engine::UiText::Align::Right);
  engine::mirrorHorizontally(*panel);
  EXPECT_FLOAT_EQ(e.ui().rectOf(*lever).min.x, before.min.x);
  EXPECT_EQ(label->get<engine::UiText>().align, engine::UiText::Align::Left);
  EXPECT_EQ(lever->get<engine::UiImage>().shape, "arrow-left");
}

}  // namespace
