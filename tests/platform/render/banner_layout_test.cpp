// No banner covers a control: the game is walked headless through its screens, and at each one the
// controls on show are checked against the banners on show (the layout makes room for them), at
// 1280×720 and at a phone's 640×360; and every panel makes room for all four corners at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "app/headless.h"
#include "platform/adsdk/ad_layout.h"
#include "platform/adsdk/screen.h"
#include "platform/engine/ui.h"

namespace {

using adsdk::AdPosition;
using engine::Vec2;

struct Corner {
  AdPosition position;
  adsdk::AdSize size;
  const char* name;
};
const Vec2 kScreens[] = {{1280, 720}, {640, 360}};

bool isControl(const engine::Object& o) {
  return o.find<engine::UiButton>() || o.find<engine::UiSlider>() || o.find<engine::UiToggle>();
}

// Depth-first walk with its own stack, starting at the scene roots. References that no longer
// resolve are skipped, and inactive objects are passed on as well, so callers filter them.
// Children are read after fn has run on their parent.
void everyObject(engine::Engine& e, const std::function<void(engine::Object&)>& fn) {
  std::vector<engine::ObjectRef> stack = e.roots();
  while (!stack.empty()) {
    engine::Object* o = stack.back().tryGet();
    stack.pop_back();
    if (!o) continue;
    fn(*o);
    for (auto c : o->children()) stack.push_back(c);
  }
}

std::string text(const engine::Rect& r) {
  std::string out = "(";
  out.append(std::to_string(int(r.min.x))).append(",").append(std::to_string(int(r.min.y)));
  out.append(")-(").append(std::to_string(int(r.max.x))).append(",").append(std::to_string(int(r.max.y))).append(")");
  return out;
}

class BannerLayout : public ::testing::Test {
 protected:
  // The game is built from options() before the fixture body runs, which is why options() is
  // static and uses no member.
  BannerLayout() : game_(options()) {}

  static app::LaunchOptions options() {
    app::LaunchOptions o;
    o.headless = true;
    o.temporaryStore = true;
    o.seed["LevelPlayed"] = 10;
    o.seed["coin_collect"] = 5000;
    return o;
  }

  engine::Engine& e() { return game_.engine(); }

  // Rounds to whole frames, so a wait of less than half a frame advances nothing.
  void wait(double seconds) {
    for (long long i = 0, n = std::llround(seconds / app::kHeadlessFrame); i < n; ++i) game_.frame(app::kHeadlessFrame);
  }

  // Throws rather than returning null, so a wrong scene ends the test with a message naming the
  // class and the scene.
  engine::Component& component(const char* cls) {
    engine::Component* c = e().findComponent(cls);
    if (!c) throw std::runtime_error(std::string("no live ") + cls + " in scene " + e().sceneName());
    return *c;
  }
  void call(const char* cls, const char* op) { component(cls).call(op); }
  // An index past the end gives an empty reference instead of reading outside the list.
  engine::ObjectRef field(const char* cls, const char* name, size_t i = 0) {
    engine::Component& c = component(cls);
    auto objs = c.info().fields.at(name).objects(c);
    return i < objs.size() ? objs[i] : engine::ObjectRef{};
  }

  /// Checks the controls on show against every banner on show, with the gap the layout keeps; returns how many.
  int checkScreen(const std::string& where) {
    int controls = 0;
    adsdk::Screen* screen = adsdk::screen();
    const engine::ScreenInfo saved = e().ui().screen();
    for (Vec2 size : kScreens) {
      engine::ScreenInfo s = saved;
      s.size = size;
      s.ratio = 1;
      e().ui().setScreen(s);
      const float gap = engine::Ui::kClearGap - 0.5f;
      std::vector<std::pair<engine::Rect, std::string>> ads;
      if (screen)
        for (const auto& b : screen->visibleBanners()) {
          const engine::Rect r = adsdk::bannerRect(b.position, b.size, e().ui());
          ads.push_back({{r.min - Vec2{gap, gap}, r.max + Vec2{gap, gap}}, "banner " + b.unitId});
        }
      everyObject(e(), [&](engine::Object& o) {
        if (!o.activeInHierarchy() || !isControl(o)) return;
        ++controls;
        const engine::Rect r = e().ui().rectOf(o);
        for (auto& [ad, name] : ads)
          EXPECT_FALSE(r.overlaps(ad)) << where << " at " << size.x << "x" << size.y << ": control '" << o.name()
                                       << "' " << text(r) << " lies within 8 px of the " << name << " " << text(ad);
      });
    }
    e().ui().setScreen(saved);
    return controls;
  }

  app::Game game_;
};

TEST_F(BannerLayout, MenuScreensKeepTheirControlsOutOfTheAdCorners) {
  wait(0.6);
  // No minimum count here or on the loading screen: these may have no controls at all.
  checkScreen("splash");
  wait(4.5);
  ASSERT_EQ(e().sceneName(), "MainMenu");
  EXPECT_GT(checkScreen("main menu"), 3);
  call("GuiManager", "openSetting");
  wait(0.2);
  EXPECT_GT(checkScreen("settings panel"), 3);
  call("GuiManager", "closeSetting");
  call("GuiManager", "quit");
  wait(0.2);
  EXPECT_GT(checkScreen("quit dialog"), 1);
  call("GuiManager", "closeQuit");
  call("GuiManager", "play");
  wait(0.2);
  EXPECT_GT(checkScreen("garage"), 3);
  call("GuiManager", "nextTrain");  // a train not owned: the buy button
  wait(1.2);
  EXPECT_GT(checkScreen("garage, train to buy"), 3);
  call("GuiManager", "previousTrain");
  wait(1.2);
  // Goes through a UI click rather than a direct call, so the test stops here if the button does
  // not take it.
  ASSERT_TRUE(e().ui().click(field("GuiManager", "selectBtn")));
  wait(0.2);
  EXPECT_GT(checkScreen("level panel"), 10);
  ASSERT_TRUE(e().ui().click(field("GuiManager", "levels", 0)));
  wait(1.5);
  checkScreen("loading screen");
}

TEST_F(BannerLayout, GameplayHudAndMenusKeepTheirControlsOutOfTheAdCorners) {
  wait(5);
  call("GuiManager", "play");
  wait(0.2);
  ASSERT_TRUE(e().ui().click(field("GuiManager", "selectBtn")));
  wait(0.2);
  ASSERT_TRUE(e().ui().click(field("GuiManager", "levels", 2)));
  // The interstitial 1 s after the pick holds the game until the player closes it.
  wait(1.1);
  // Without this the wait below would not reach the GamePlay scene.
  ASSERT_TRUE(adsdk::screen() && adsdk::screen()->closeInterstitial());
  wait(11);
  ASSERT_EQ(e().sceneName(), "GamePlay");
  EXPECT_GT(checkScreen("driving HUD"), 5);
  call("GameManager", "OnPauseClick");
  wait(0.5);
  EXPECT_GT(checkScreen("pause menu"), 2);
  call("GameManager", "OnResumeClick");
  wait(0.2);
  call("GameManager", "CallFail");
  wait(5);
  EXPECT_GT(checkScreen("fail menu"), 1);
}

// The most the game shows while controls take presses (pause, fail, complete; the quit dialog and the
// settings show less): standard banners at three corners and a medium rectangle at the bottom-right.
// Only the splash and the loading screen, which take no presses, hold two medium rectangles.
const Corner kMostWhileLive[] = {{AdPosition::TopLeft, adsdk::kStandardBanner, "top-left 320x50"},
                                 {AdPosition::TopRight, adsdk::kStandardBanner, "top-right 320x50"},
                                 {AdPosition::BottomLeft, adsdk::kStandardBanner, "bottom-left 320x50"},
                                 {AdPosition::BottomRight, adsdk::kMediumRectangle, "bottom-right 300x250"}};

TEST_F(BannerLayout, EveryControlOfEveryPanelMakesRoomForTheMostBannersShownWithControls) {
  // Panels hidden now are shown at some moment with banners around them: with the most the game
  // shows at once over controls, every control of every panel keeps clear of all of them.
  auto every = [&](const std::string& where) {
    int n = 0;
    for (Vec2 size : kScreens) {
      e().ui().setPixelSize(size);
      std::vector<engine::Rect> corners;
      for (const Corner& c : kMostWhileLive) corners.push_back(adsdk::bannerRect(c.position, c.size, e().ui()));
      e().ui().setKeepClear([corners] { return corners; });
      everyObject(e(), [&](engine::Object& o) {
        if (!isControl(o)) return;
        ++n;
        const engine::Rect r = e().ui().rectOf(o);
        for (size_t i = 0; i < corners.size(); ++i)
          EXPECT_FALSE(r.overlaps(corners[i]))
              << where << " at " << size.x << "x" << size.y << ": control '" << o.name() << "' " << text(r)
              << " lies under the " << kMostWhileLive[i].name << " corner " << text(corners[i]);
      });
    }
    e().ui().setKeepClear([&ui = e().ui()] { return adsdk::bannerRects(ui); });
    e().ui().setPixelSize({1280, 720});
    return n;
  };
  wait(5);
  ASSERT_EQ(e().sceneName(), "MainMenu");
  EXPECT_GT(every("menu scene"), 100);
  e().loadSceneNow("GamePlay");
  EXPECT_GT(every("gameplay scene"), 10);
}

TEST(BannerRect, SitsInItsCornerAtItsLogicalSize) {
  struct Case {
    AdPosition corner;
    adsdk::AdSize size;
    engine::ScreenInfo screen;
    engine::Rect want;  // device pixels, origin bottom-left
  };
  const Case cases[] = {
      {AdPosition::TopLeft, adsdk::kStandardBanner, {{1280, 720}, 1, false, {}}, {{0, 670}, {320, 720}}},
      {AdPosition::TopRight, adsdk::kStandardBanner, {{1280, 720}, 1, false, {}}, {{960, 670}, {1280, 720}}},
      {AdPosition::BottomLeft, adsdk::kMediumRectangle, {{1280, 720}, 1, false, {}}, {{0, 0}, {300, 250}}},
      {AdPosition::BottomRight, adsdk::kMediumRectangle, {{1280, 720}, 1, false, {}}, {{980, 0}, {1280, 250}}},
      {AdPosition::BottomRight, adsdk::kMediumRectangle, {{640, 360}, 1, false, {}}, {{340, 0}, {640, 250}}},
      {AdPosition::TopLeft, adsdk::kStandardBanner, {{1920, 1080}, 1, false, {}}, {{0, 1030}, {320, 1080}}},
      // Twice the pixels on a phone at ratio 2, inside its notch and home bar.
      {AdPosition::TopLeft, adsdk::kStandardBanner, {{844, 390}, 2, true, {47, 0, 47, 21}}, {{94, 680}, {734, 780}}},
      {AdPosition::BottomRight,
       adsdk::kStandardBanner,
       {{844, 390}, 2, true, {47, 0, 47, 21}},
       {{954, 42}, {1594, 142}}},
  };
  for (const Case& c : cases) {
    engine::Engine e;
    e.ui().setScreen(c.screen);
    const engine::Rect r = adsdk::bannerRect(c.corner, c.size, e.ui());
    EXPECT_EQ(r.min, c.want.min) << adsdk::positionName(c.corner) << " at " << c.screen.size.x;
    EXPECT_EQ(r.max, c.want.max) << adsdk::positionName(c.corner) << " at " << c.screen.size.x;
  }
}

}  // namespace
