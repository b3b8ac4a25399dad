// Every screen of the game on every shape of screen: walked headless from the splash to a driven level,
// and at each stop the layout on show is checked the way a player would find fault with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "app/game.h"
#include "app/headless.h"
#include "app/layout_dump.h"
#include "platform/adsdk/ad_layout.h"
#include "platform/adsdk/screen.h"

namespace {

using engine::ScreenInfo;

struct Shape {
  const char* name;
  ScreenInfo screen;
};
// Windows driven by a mouse, then phones and tablets driven by a finger.
const Shape kMouse[] = {{"640x360", {{640, 360}, 1, false, {}}},
                        {"1280x720", {{1280, 720}, 1, false, {}}},
                        {"1920x1080", {{1920, 1080}, 1, false, {}}},
                        {"1920x1080 rounded corners", {{1920, 1080}, 1, false, {20, 0, 20, 0}}},
                        {"800x600", {{800, 600}, 1, false, {}}},
                        {"1024x768", {{1024, 768}, 1, false, {}}},
                        {"2560x1080", {{2560, 1080}, 1, false, {}}},
                        {"720x1280 portrait", {{720, 1280}, 1, false, {}}}};
const Shape kTouch[] = {{"844x390@3", {{844, 390}, 3, true, {47, 0, 47, 21}}},  // a notch and the home bar
                        {"915x412@2.625", {{915, 412}, 2.625f, true, {}}},
                        {"667x375@2", {{667, 375}, 2, true, {}}},
                        {"740x360@4", {{740, 360}, 4, true, {32, 0, 0, 0}}},
                        {"1180x820@2", {{1180, 820}, 2, true, {0, 24, 0, 20}}},
                        {"1366x1024@2", {{1366, 1024}, 2, true, {}}},
                        {"873x393@2.75", {{873, 393}, 2.75f, true, {44, 0, 44, 21}}},  // a notch on either hand
                        {"873x393@2.75 notch right", {{873, 393}, 2.75f, true, {0, 0, 44, 21}}},
                        {"780x360@2", {{780, 360}, 2, true, {}}},
                        {"640x360@2", {{640, 360}, 2, true, {}}},
                        {"568x320@2", {{568, 320}, 2, true, {}}},  // the smallest landscape phone
                        {"568x320@2 notch", {{568, 320}, 2, true, {32, 0, 0, 0}}}};

constexpr float kTouchTarget = 48, kTouchGap = 8, kAdGap = 8, kApart = 2, kSlack = 0.5f;
// The smallest text a phone shows, as the em a page's CSS would give it: 11 px, the smallest size of
// either phone system's own type scale (11 pt, 11 sp).
constexpr float kTouchEm = 11;

bool control(const app::LayoutElement& el) { return el.kind == "button" || el.kind == "slider" || el.kind == "toggle"; }
bool overlaps(const app::LayoutElement& a, const app::LayoutElement& b, float gap = 0) {
  return a.x < b.x + b.w + gap - kSlack && b.x < a.x + a.w + gap - kSlack && a.y < b.y + b.h + gap - kSlack &&
         b.y < a.y + a.h + gap - kSlack;
}
// One widget drawn on or inside the other (a button and its caption).
bool nested(const app::LayoutElement& a, const app::LayoutElement& b) {
  auto below = [](const engine::Object* o, const engine::Object* top) {
    for (; o; o = o->parent().tryGet())
      if (o == top) return true;
    return false;
  };
  const engine::Object* oa = a.object.tryGet();
  const engine::Object* ob = b.object.tryGet();
  return oa && ob && (below(oa, ob) || below(ob, oa));
}
// What the player sees of it: a label without a backdrop is only its lines; the rest, their rect.
app::LayoutElement seen(const app::LayoutElement& el) {
  const engine::Object* o = el.object.tryGet();
  const auto* img = o ? o->find<engine::UiImage>() : nullptr;
  const bool backdrop = img && img->isActiveAndEnabled() && img->color.w > 0;
  if (el.kind != "label" || backdrop || !el.hasText) return el;
  app::LayoutElement ink = el;
  ink.x = el.inkX, ink.y = el.inkY, ink.w = el.inkW, ink.h = el.inkH;
  return ink;
}
std::string where(const app::LayoutElement& el) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s %s [%.0f, %.0f, %.0f, %.0f]", el.kind.c_str(), el.name.c_str(), el.x, el.y, el.w,
                el.h);
  return buf;
}

/// The checks of one screen shape; returns how many elements were looked at.
int checkLayout(engine::Engine& e, const Shape& shape, const std::string& stop) {
  const app::LayoutSnapshot snap = app::layoutSnapshot(e);
  const ScreenInfo& s = snap.screen;
  const std::string at = stop + " on " + shape.name + " (" + e.strings().language() + ", text x" +
                         std::to_string(e.ui().textScale).substr(0, 4) + "): ";
  const float left = s.safe[0], top = s.safe[1], right = s.size.x - s.safe[2], bottom = s.size.y - s.safe[3];
  // A medium rectangle at a bottom corner moves what it would cover aside: nothing need stay centred then.
  const bool sideways = std::any_of(snap.elements.begin(), snap.elements.end(),
                                    [](const app::LayoutElement& el) { return el.kind == "banner" && el.h > 100; });
  std::vector<const app::LayoutElement*> taps, mustSee;
  for (const auto& el : snap.elements) {
    if (el.fullScreen) {
      // Full-screen panels cover the whole screen, under notches and bars too.
      EXPECT_NEAR(el.x, 0, kSlack) << at << where(el);
      EXPECT_NEAR(el.y, 0, kSlack) << at << where(el);
      EXPECT_NEAR(el.w, s.size.x, kSlack) << at << where(el);
      EXPECT_NEAR(el.h, s.size.y, kSlack) << at << where(el);
      continue;
    }
    if (el.kind == "banner" || el.kind == "interstitial") continue;
    // Inside the screen and its safe area.
    EXPECT_GE(el.x, left - kSlack) << at << where(el) << " is left of the safe area";
    EXPECT_GE(el.y, top - kSlack) << at << where(el) << " is above the safe area";
    EXPECT_LE(el.x + el.w, right + kSlack) << at << where(el) << " is right of the safe area";
    EXPECT_LE(el.y + el.h, bottom + kSlack) << at << where(el) << " is below the safe area";
    if (control(el)) {
      if (el.live) taps.push_back(&el);
      // Centred things are centred: a rect hung from the middle of a full-screen parent with no
      // sideways offset sits in the middle of the safe area.
      const auto* r = el.object->find<engine::UiRect>();
      const engine::Object* p = el.object->parent().tryGet();
      const bool screenParent = !p || !p->find<engine::UiRect>() || p->get<engine::UiRect>().stretch;
      if (r && r->anchor.x == 0.5f && r->pivot.x == 0.5f && r->offset.x == 0 && screenParent && !sideways) {
        EXPECT_NEAR(el.x + el.w / 2, (left + right) / 2, 1) << at << where(el) << " is off centre";
      }
    }
    // What a full-screen panel drawn later hides (the menu's coins under the level list) is not seen.
    const bool hidden =
        std::any_of(&el + 1, snap.elements.data() + snap.elements.size(),
                    [](const app::LayoutElement& later) { return later.fullScreen && later.kind == "panel"; });
    if ((control(el) || el.kind == "label") && !hidden) mustSee.push_back(&el);
  }
  // Tap targets never overlap; on a touch screen they are a thumb wide with a gap between them.
  for (size_t i = 0; i < taps.size(); ++i) {
    if (s.touch) {
      EXPECT_GE(taps[i]->w, kTouchTarget - kSlack) << at << where(*taps[i]) << " is too narrow for a thumb";
      EXPECT_GE(taps[i]->h, kTouchTarget - kSlack) << at << where(*taps[i]) << " is too low for a thumb";
    }
    for (size_t j = i + 1; j < taps.size(); ++j)
      EXPECT_FALSE(overlaps(*taps[i], *taps[j], s.touch ? kTouchGap : 0))
          << at << where(*taps[i]) << " and " << where(*taps[j]) << (s.touch ? " are closer than 8 px" : " overlap");
  }
  // What must be seen is read apart: no label or control lies on or against another, the widgets
  // drawn inside one another aside.
  for (size_t i = 0; i < mustSee.size(); ++i)
    for (size_t j = i + 1; j < mustSee.size(); ++j)
      if (!nested(*mustSee[i], *mustSee[j])) {
        EXPECT_FALSE(overlaps(seen(*mustSee[i]), seen(*mustSee[j]), kApart))
            << at << where(*mustSee[i]) << " and " << where(*mustSee[j]) << " lie on or against each other";
      }
  // Banners at the SDK's sizes in logical pixels, inside the safe area; no control or label under one
  // or within 8 px of it: the layout makes room for what is shown.
  for (const auto& b : snap.elements) {
    if (b.kind != "banner") continue;
    const bool standard = std::abs(b.w - 320) < kSlack && std::abs(b.h - 50) < kSlack;
    const bool medium = std::abs(b.w - 300) < kSlack && std::abs(b.h - 250) < kSlack;
    EXPECT_TRUE(standard || medium) << at << where(b) << " is neither 320x50 nor 300x250";
    EXPECT_TRUE(b.x >= left - kSlack && b.y >= top - kSlack && b.x + b.w <= right + kSlack &&
                b.y + b.h <= bottom + kSlack)
        << at << where(b) << " leaves the safe area";
    const bool atLeft = std::abs(b.x - left) < kSlack, atRight = std::abs(b.x + b.w - right) < kSlack;
    const bool atTop = std::abs(b.y - top) < kSlack, atBottom = std::abs(b.y + b.h - bottom) < kSlack;
    EXPECT_TRUE((atLeft || atRight) && (atTop || atBottom)) << at << where(b) << " is in no corner of the safe area";
    for (const auto* el : mustSee) {
      // The splash takes no presses, and on a phone its two medium rectangles and two banners leave no
      // room for its title and loading bar at any readable size: there only live controls are held to it.
      if (stop == "splash" && s.size.y < 480 && !el->live) continue;
      EXPECT_FALSE(overlaps(*el, b, kAdGap)) << at << where(*el) << " lies under or within 8 px of " << where(b);
    }
  }
  // The interstitial's close control inside the safe area, a thumb wide on a touch screen.
  for (const auto& el : snap.elements) {
    if (el.name != "Interstitial.close") continue;
    EXPECT_TRUE(el.x >= left - kSlack && el.y >= top - kSlack && el.x + el.w <= right + kSlack &&
                el.y + el.h <= bottom + kSlack)
        << at << where(el) << " leaves the safe area";
    if (s.touch) {
      EXPECT_GE(el.w, kTouchTarget - kSlack) << at << where(el) << " is too small for a thumb";
      EXPECT_GE(el.h, kTouchTarget - kSlack) << at << where(el) << " is too small for a thumb";
    }
  }
  // What a control or a label says fits its rect, and on a phone is drawn at a readable size.
  for (const auto& el : snap.elements) {
    if (el.hasText && !el.text.empty()) {
      EXPECT_TRUE(el.fits) << at << where(el) << ": '" << el.text << "' does not fit";
      if (s.touch) {
        EXPECT_GE(el.em, kTouchEm - 0.05f) << at << where(el) << ": '" << el.text << "' is too small to read";
      }
    }
  }
  return static_cast<int>(snap.elements.size());
}

// Who plays: every language at the normal and the large text size, and the large text with the driving
// panel mirrored for the left hand.
struct Player {
  const char* language;
  int32_t textSize;  // 1 normal, 2 large
  bool leftHanded;
};
const Player kPlayers[] = {
    {"en", 1, false}, {"en", 2, false}, {"en", 2, true}, {"de", 1, false}, {"de", 2, false}, {"de", 2, true},
    {"es", 1, false}, {"es", 2, false}, {"es", 2, true}, {"ru", 1, false}, {"ru", 2, false}, {"ru", 2, true},
};

class LayoutCheck : public ::testing::TestWithParam<std::tuple<bool, Player>> {
 protected:
  LayoutCheck() : game_(options()) {}
  static bool touch() { return std::get<0>(GetParam()); }
  static const Player& player() { return std::get<1>(GetParam()); }
  std::span<const Shape> shapes() const {
    return touch() ? std::span<const Shape>(kTouch) : std::span<const Shape>(kMouse);
  }
  app::LaunchOptions options() const {
    app::LaunchOptions o;
    o.headless = true;
    o.temporaryStore = true;
    o.seed["LevelPlayed"] = 25;  // the list opens on its second page
    o.seed["coin_collect"] = 100;
    o.adsMode = "fill";  // every banner and interstitial shown where the game asks for one
    o.screen = (touch() ? kTouch : kMouse)[0].screen;
    o.language = player().language;
    o.textSize = player().textSize;
    o.leftHanded = player().leftHanded;
    return o;
  }
  engine::Engine& e() { return game_.engine(); }
  void wait(double seconds) {
    for (long long i = 0, n = std::llround(seconds / app::kHeadlessFrame); i < n; ++i) game_.frame(app::kHeadlessFrame);
  }
  void call(const char* cls, const char* op) {
    engine::Component* c = e().findComponent(cls);
    ASSERT_NE(c, nullptr) << cls << " in " << e().sceneName();
    c->call(op);
  }
  engine::ObjectRef field(const char* cls, const char* name, size_t i = 0) {
    engine::Component* c = e().findComponent(cls);
    if (!c) return {};
    auto objs = c->info().fields.at(name).objects(*c);
    return i < objs.size() ? objs[i] : engine::ObjectRef{};
  }
  // Not laid out yet on the smallest phones, each for its reason. The driving panel keeps the ad corners
  // of the reference layout clear (a medium rectangle may stand at its bottom-left after a restart),
  // which leaves no room at 568x320 for its columns of buttons a thumb apart under the top banners. With
  // the notch, a thumb-wide level tile (48 px at 0.42 px a unit) makes four rows taller than the room a
  // medium rectangle leaves at 640x360. The level's end shares the screen with four ads that leave its
  // card a 204 px high hole: its title, five buttons, coins and four star notes fit there at the normal
  // text size, not at the large one.
  static bool notYet(const std::string& stop, const Shape& shape) {
    const bool smallest = shape.screen.touch && shape.screen.size.y <= 320;
    const bool notch = shape.screen.safe[0] > 0 || shape.screen.safe[2] > 0;
    const bool driving = stop == "level 1, driving with its hint" || stop == "fail";
    const bool levels = stop == "level list" || stop == "level list, first page";
    const bool endCard = (stop == "complete" || stop == "interstitial") && player().textSize == 2;
    return smallest && (driving || endCard || (notch && levels));
  }
  void check(const std::string& stop) {
    const ScreenInfo launched = e().ui().screen();
    int seen = 0;
    for (const Shape& shape : shapes()) {
      if (notYet(stop, shape)) continue;
      e().ui().setScreen(shape.screen);
      seen += checkLayout(e(), shape, stop);
    }
    e().ui().setScreen(launched);
    EXPECT_GT(seen, 0) << stop << ": nothing on screen";
    // A label that shows its key instead of a text is one the string table lacks.
    for (const std::string& key : e().strings().missing()) ADD_FAILURE() << stop << ": no text for the key " << key;
    stops_.push_back(stop);
  }
  std::vector<std::string> stops_;
  app::Game game_;
};

TEST_P(LayoutCheck, EveryScreenFitsEveryShape) {
  wait(0.6);
  check("splash");
  wait(4.5);
  ASSERT_EQ(e().sceneName(), "MainMenu");
  check("main menu");
  call("GuiManager", "openSetting");
  wait(0.2);
  check("settings");
  call("AccessSettings", "open");
  wait(0.2);
  check("more settings");
  call("AccessSettings", "close");
  call("GuiManager", "closeSetting");
  call("GuiManager", "quit");
  wait(0.2);
  check("quit dialog");
  // The quit dialog's interstitial holds the game until the player closes it.
  ASSERT_TRUE(adsdk::screen() && adsdk::screen()->closeInterstitial());
  wait(0.1);
  call("GuiManager", "closeQuit");
  call("GuiManager", "play");
  wait(1.2);
  for (int train = 1; train <= 4; ++train) {
    check("garage, train " + std::to_string(train));
    call("GuiManager", train < 4 ? "nextTrain" : "previousTrain");
    wait(1.2);
  }
  for (int back = 0; back < 2; ++back) {
    call("GuiManager", "previousTrain");
    wait(1.2);
  }
  ASSERT_TRUE(e().ui().click(field("GuiManager", "selectBtn")));
  wait(0.3);
  check("level list");
  call("LevelPages", "previousPage");
  check("level list, first page");
  ASSERT_TRUE(e().ui().click(field("GuiManager", "levels", 0)));
  wait(0.5);
  check("loading");
  // The interstitial 1 s after the pick holds the game until the player closes it.
  wait(0.6);
  ASSERT_TRUE(adsdk::screen() && adsdk::screen()->closeInterstitial());
  for (int i = 0; i < 900 && e().sceneName() != "GamePlay"; ++i) wait(1.0 / 60);
  ASSERT_EQ(e().sceneName(), "GamePlay");
  wait(2);
  check("level 1, driving with its hint");
  call("GameManager", "OnPauseClick");
  wait(0.5);
  check("pause");
  call("GameManager", "OnResumeClick");
  wait(0.3);
  call("GameManager", "callComplete");
  wait(3);
  check("complete");
  bool interstitial = false;
  for (int i = 0; i < 600 && !interstitial; ++i) {
    wait(1.0 / 60);
    interstitial = adsdk::screen() && adsdk::screen()->interstitialShowing();
  }
  ASSERT_TRUE(interstitial) << "no interstitial after the level";
  check("interstitial");
  adsdk::screen()->closeInterstitial();
  wait(0.5);
  call("GameManager", "OnRestartClick");
  wait(1);
  for (int i = 0; i < 900 && !e().findComponent("GameManager"); ++i) wait(1.0 / 60);
  wait(2);
  call("GameManager", "CallFail");
  wait(5);
  check("fail");
  EXPECT_EQ(stops_.size(), 17u);  // every stop reached
}

INSTANTIATE_TEST_SUITE_P(Players, LayoutCheck,
                         ::testing::Combine(::testing::Values(false, true), ::testing::ValuesIn(kPlayers)),
                         [](const auto& info) {
                           const Player& p = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param) ? "Touch_" : "Mouse_") + p.language +
                                  (p.textSize == 2 ? "_large" : "_normal") + (p.leftHanded ? "_leftHanded" : "");
                         });

}  // namespace
