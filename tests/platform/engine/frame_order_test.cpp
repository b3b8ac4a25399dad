// The order of a frame's steps is the engine's contract: written in one place and checked here.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_loader.h"
#include "probe.h"

namespace {

using enginetest::frames;
using enginetest::Journal;
using enginetest::Probe;

// Takes a pointer because the coroutine resumes long after this call has returned. The journal
// must still exist at that point, which is why the test declares it before the engine.
engine::Routine atEnd(Journal* j) {
  co_await engine::endOfFrame();
  j->push_back("routine:end of frame");
}

TEST(FrameOrder, StepsRunInTheDocumentedOrder) {
  // The expected names are compared twice: with the list the engine publishes and with what a real
  // frame reports, so neither can drift from the other.
  const std::vector<std::string> expected{
      "platform events", "scene activation", "start", "fixed steps",  "update", "timers and routines",
      "late update",     "loading",          "draw",  "end of frame", "destroy"};
  EXPECT_EQ(engine::Engine::frameSteps(), expected);
  engine::Engine e;
  std::vector<std::string> seen;
  e.onStep = [&](const std::string& s) { seen.push_back(s); };
  frames(e, 1);
  EXPECT_EQ(seen, expected);
}

TEST(FrameOrder, HooksAndServicesLandInTheirSteps) {
  Journal j;
  engine::Engine e;
  // The outer lambda runs when the scene is built, in the second frame, so it captures the engine
  // and the journal by reference and both must live until then.
  e.addScene({"Next"}, [&](engine::SceneBuild& b) { b.step([&] { e.createObject("next")->add<Probe>("next", &j); }); });
  engine::ObjectRef o = e.createObject("p");
  Probe& p = o->add<Probe>("p", &j);
  e.onStep = [&](const std::string& s) { j.push_back("[" + s + "]"); };
  e.drawHook = [&] { j.push_back("draw"); };
  e.addEventSource([&] { j.push_back("event source"); });
  // A delay of 0 does not call back at once. The ping waits for the timers and routines step of
  // the next frame.
  p.invoke("ping", 0);
  p.startRoutine("atEnd", atEnd(&j));
  e.setFocus(false);
  // Drops whatever the setup journaled, so the list below holds exactly one frame.
  j.clear();
  frames(e, 1);
  // A step's name is reported after its work, so each bracketed entry closes the hooks above it:
  // "p:start" comes before "[start]". The focus change made between frames is delivered inside
  // platform events, after the event sources.
  EXPECT_EQ(j, (Journal{"event source",
                        "p:focus off",
                        "[platform events]",
                        "[scene activation]",
                        "p:start",
                        "[start]",
                        "p:fixed",
                        "[fixed steps]",
                        "p:update",
                        "[update]",
                        "p:ping",
                        "[timers and routines]",
                        "p:late",
                        "[late update]",
                        "[loading]",
                        "draw",
                        "[draw]",
                        "routine:end of frame",
                        "[end of frame]",
                        "[destroy]"}));
  EXPECT_FALSE(e.hasFocus());

  // A scene asked for during a frame replaces the current one at the start of the next frame,
  // and destruction comes last.
  e.loadScene("Next");
  j.clear();
  frames(e, 1);
  // The old scene is torn down before the new one is built, both within scene activation. So p
  // gets no further update, and the new probe is started, fixed-stepped and updated in the same
  // frame.
  EXPECT_EQ(j, (Journal{"event source",
                        "[platform events]",
                        "p:disable",
                        "p:destroy",
                        "next:create",
                        "next:enable",
                        "[scene activation]",
                        "next:start",
                        "[start]",
                        "next:fixed",
                        "[fixed steps]",
                        "next:update",
                        "[update]",
                        "[timers and routines]",
                        "next:late",
                        "[late update]",
                        "[loading]",
                        "draw",
                        "[draw]",
                        "[end of frame]",
                        "[destroy]"}));
}

TEST(FrameOrder, FixedStepsFollowGameTimeAndStandStillAtScaleZero) {
  Journal j;
  engine::Engine e;
  e.createObject("p")->add<Probe>("p", &j);
  // Counts from the start of the test, so the expected values are running totals.
  auto fixedCount = [&] { return std::count(j.begin(), j.end(), "p:fixed"); };
  frames(e, 60);
  EXPECT_EQ(fixedCount(), 60);
  // At half scale, 60 frames of 1/60 s add 0.5 s of game time, hence 30 more fixed steps: 60 + 30
  // = 90.
  e.time().scale = 0.5;
  frames(e, 60);
  EXPECT_EQ(fixedCount(), 90);
  e.time().scale = 0;
  frames(e, 60);
  EXPECT_EQ(fixedCount(), 90);
  // Game time is 1 + 0.5 + 0 = 1.5 s, while unscaled time counts all 180 frames: 3 s.
  EXPECT_NEAR(e.time().now, 1.5, 1e-9);
  EXPECT_NEAR(e.time().unscaledNow, 3.0, 1e-9);
}

}  // namespace
