// The one frame tick of every run: events first, the frame's length from the front-end's clock (clamped)
// or a fixed step, the engine's frame, then the picture shown; a closed front-end or a quit ends the run.
#include "platform/engine/frame_tick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/null_frontend.h"

namespace {

/// A front-end with a clock the test sets, that writes down what the tick asks of it.
struct FakeFrontend final : engine::Frontend {
  double clock = 0;
  bool open = true;
  std::vector<std::string>* journal = nullptr;
  void attach(engine::Engine&) override {}
  bool pollEvents(engine::Engine&) override {
    note("poll");
    return open;
  }
  double seconds() override { return clock; }
  bool saveScreenshot(const std::string&) override { return false; }
  void present() override { note("present"); }
  void note(const std::string& what) {
    if (journal) journal->push_back(what);
  }
};

TEST(FrameTick, RealTimeFramesFollowTheClockClampedToNoneAndTheLongestFrame) {
  struct Case {
    double clock;  // the front-end's clock when the frame runs
    double frame;  // the frame's length the engine gets
  };
  const Case cases[] = {
      {10.016, 0.016}, {10.050, 0.034}, {12.0, engine::FrameTick::kMaxFrame},  // a stall of almost 2 s
      {12.010, 0.010},  // measured from the stall's end, not from before it
      {11.0, 0.0},      // a clock that steps back gives no negative frame
      {11.020, 0.020},
  };
  engine::Engine e;
  FakeFrontend fe;
  fe.clock = 10;
  auto tick = engine::FrameTick::realTime(fe, e);
  double now = 0;
  for (const Case& c : cases) {
    fe.clock = c.clock;
    ASSERT_TRUE(tick.run());
    EXPECT_NEAR(e.time().unscaledDelta, c.frame, 1e-9) << "clock at " << c.clock;
    now += c.frame;
  }
  EXPECT_NEAR(e.time().unscaledNow, now, 1e-9);
  EXPECT_EQ(e.time().frame, std::size(cases));
}

TEST(FrameTick, FixedStepFramesIgnoreTheClock) {
  engine::Engine e;
  FakeFrontend fe;
  auto tick = engine::FrameTick::fixedStep(fe, e, 1.0 / 60);
  for (double clock : {0.0, 5.0, 5.0, 2.0}) {
    fe.clock = clock;
    ASSERT_TRUE(tick.run());
    EXPECT_DOUBLE_EQ(e.time().unscaledDelta, 1.0 / 60);
  }
  EXPECT_NEAR(e.time().unscaledNow, 4.0 / 60, 1e-12);
}

TEST(FrameTick, EventsComeBeforeTheFrameAndThePictureIsShownAfterItsLastStep) {
  engine::Engine e;
  std::vector<std::string> journal;
  FakeFrontend fe;
  fe.journal = &journal;
  e.onStep = [&](const std::string& step) {
    if (step == "platform events" || step == "draw" || step == "destroy") journal.push_back(step);
  };
  auto tick = engine::FrameTick::fixedStep(fe, e, 1.0 / 60);
  tick.run();
  tick.run();
  EXPECT_EQ(journal, (std::vector<std::string>{"poll", "platform events", "draw", "destroy", "present", "poll",
                                               "platform events", "draw", "destroy", "present"}));
}

TEST(FrameTick, AClosedFrontEndRunsNoFrameAndAQuitEndsTheRunAfterItsFrame) {
  engine::Engine e;
  std::vector<std::string> journal;
  FakeFrontend fe;
  fe.journal = &journal;
  auto tick = engine::FrameTick::fixedStep(fe, e, 1.0 / 60);
  fe.open = false;
  EXPECT_FALSE(tick.run());
  EXPECT_EQ(e.time().frame, 0u);
  EXPECT_EQ(journal, (std::vector<std::string>{"poll"})) << "nothing is shown of a frame that did not run";

  fe.open = true;
  journal.clear();
  e.onStep = [&](const std::string& step) {
    if (step == "update") e.app().quit();
  };
  EXPECT_FALSE(tick.run());
  EXPECT_EQ(e.time().frame, 1u);
  EXPECT_EQ(journal, (std::vector<std::string>{"poll", "present"})) << "the quitting frame is still shown";
}

TEST(FrameTick, AHeadlessRunGoesThroughTheNullFrontEnd) {
  engine::Engine e;
  engine::NullFrontend fe;
  fe.attach(e);
  auto tick = engine::FrameTick::fixedStep(fe, e, 0.25);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(tick.run());
  EXPECT_DOUBLE_EQ(e.time().unscaledNow, 2.0);
  EXPECT_FALSE(e.drawHook) << "nothing to draw on";
  EXPECT_FALSE(fe.saveScreenshot("unused.png"));
  const double a = fe.seconds(), b = fe.seconds();
  EXPECT_LE(a, b) << "its clock never runs back";
}

}  // namespace
