// The pointer router: the overlay looks at each press first, and a pointer whose press it took reaches
// the game with none of its moves or its release; every other pointer goes on to the input as it came.
#include "platform/engine/pointer_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "probe.h"

namespace {

using Kind = engine::Input::PointerEvent::Kind;

// One step of a case: positions are in screen pixels and the pointer number tells fingers apart,
// so steps of several pointers can be interleaved.
struct Event {
  Kind kind;
  int pointer;
  engine::Vec2 at;
};

/// What the input got, as "down 0", "move 1", ...
std::vector<std::string> forwarded(const engine::Input& in) {
  std::vector<std::string> out;
  for (const auto& ev : in.pointerEvents()) {
    // A kind that is neither Down nor Move is written as "up".
    const char* k = ev.kind == Kind::Down ? "down " : ev.kind == Kind::Move ? "move " : "up ";
    out.push_back(k + std::to_string(ev.pointer));
  }
  return out;
}

TEST(PointerRouter, TheOverlayTakesThePressesOnItWithTheRestOfTheirPointers) {
  // The overlay covers x >= 100; the same points, one pointer at a time, as a mouse or fingers.
  const engine::Vec2 game{50, 50}, ad{150, 50};
  struct Case {
    const char* what;
    std::vector<Event> events;
    std::vector<std::string> input;  // what reaches the game
    // Counts the presses the callback accepted, not the times it was asked.
    int overlayPresses;
  };
  const Case cases[] = {
      {"a click beside the ad is the game's",
       {{Kind::Move, 0, game}, {Kind::Down, 0, game}, {Kind::Up, 0, game}},
       {"move 0", "down 0", "up 0"},
       0},
      {"a click on the ad, dragged off it, never reaches the game",
       {{Kind::Down, 0, ad}, {Kind::Move, 0, game}, {Kind::Up, 0, game}},
       {},
       1},
      {"after its release the pointer is the game's again",
       {{Kind::Down, 0, ad}, {Kind::Up, 0, ad}, {Kind::Move, 0, game}, {Kind::Down, 0, game}, {Kind::Up, 0, game}},
       {"move 0", "down 0", "up 0"},
       1},
      {"a press that began in the game stays the game's when it is dragged onto the ad",
       {{Kind::Move, 0, game}, {Kind::Down, 0, game}, {Kind::Move, 0, ad}, {Kind::Up, 0, ad}},
       {"move 0", "down 0", "move 0", "up 0"},
       0},
      {"a finger on the ad leaves the others alone",
       {{Kind::Move, 0, game},
        {Kind::Down, 0, game},
        {Kind::Down, 1, ad},
        {Kind::Move, 0, game},
        {Kind::Move, 1, game},
        {Kind::Up, 1, game},
        {Kind::Down, 2, game},
        {Kind::Up, 0, game},
        {Kind::Up, 2, game}},
       {"move 0", "down 0", "move 0", "down 2", "up 0", "up 2"},
       1},
  };
  for (const Case& c : cases) {
    engine::Engine e;
    // The screen is 200 by 100 pixels at scale 1, so the point at x = 50 lies in the left half and
    // the ad's at x = 150 in the right.
    e.ui().setScreen({{200, 100}, 1.0f, false, {0, 0, 0, 0}});
    int presses = 0;
    engine::Vec2 seenScreen{0, 0};
    engine::PointerRouter router([&](engine::Vec2 p, const engine::Ui& ui) {
      // Recorded before the position is tested, so a case whose presses all miss the ad still
      // shows which Ui the callback was given.
      seenScreen = ui.pixelSize();
      if (p.x < 100) return false;
      // This count also catches moves or releases put to the overlay. In the case dragged onto the
      // ad, both end at x = 150 and would be accepted, yet 0 is expected.
      ++presses;
      return true;
    });
    for (const Event& ev : c.events) {
      if (ev.kind == Kind::Down)
        router.down(e, ev.at, ev.pointer);
      else if (ev.kind == Kind::Move)
        router.move(e, ev.at, ev.pointer);
      else
        router.up(e, ev.at, ev.pointer);
    }
    EXPECT_EQ(forwarded(e.input()), c.input) << c.what;
    EXPECT_EQ(presses, c.overlayPresses) << c.what;
    // Each case releases every pointer it pressed, so a router still holding one here would
    // swallow that pointer's next gesture.
    EXPECT_FALSE(router.onOverlay(0) || router.onOverlay(1) || router.onOverlay(2)) << c.what << ": all let go";
    EXPECT_EQ(seenScreen, (engine::Vec2{200, 100})) << c.what;
  }
}

TEST(PointerRouter, APressTakenByTheOverlayClicksNoButtonUnderIt) {
  engine::Engine e;
  // The probe has no journal; its hits alone tell whether the click arrived.
  enginetest::Probe& target = e.createObject("target")->add<enginetest::Probe>("target", nullptr, false);
  engine::ObjectRef button = e.createObject("button");
  button->add<engine::UiRect>().size = {200, 100};
  button->add<engine::UiImage>();
  button->add<engine::UiButton>().onClick.push_back({target.id(), "ping", {}});
  bool adShown = true;
  // Captures adShown by reference, so the same router changes its answer between the two taps.
  engine::PointerRouter router([&](engine::Vec2, const engine::Ui&) { return adShown; });
  const engine::Vec2 centre = e.ui().rectOf(*button).center();
  // A frame runs after the press and another after the release, so the UI handles them as separate
  // steps of a click.
  auto tap = [&] {
    router.down(e, centre);
    e.frame(1.0 / 60);
    router.up(e, centre);
    e.frame(1.0 / 60);
  };
  tap();
  EXPECT_EQ(target.hits, 0) << "the ad over the button took the tap";
  // The second tap is the control: the same button at the same point does click once the overlay
  // declines, so the earlier zero came from the overlay.
  adShown = false;
  tap();
  EXPECT_EQ(target.hits, 1);
}

}  // namespace
