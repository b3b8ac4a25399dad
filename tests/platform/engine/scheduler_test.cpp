// Delayed calls, repeated calls and routines, all counting game time.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "probe.h"

namespace {

using enginetest::frames;
using enginetest::Journal;
using enginetest::Probe;

// A delayed call under a time scale; the call is expected in exactly the frame after
// framesBeforeDue.
struct ScaleCase {
  double scale;
  double delay;
  int framesBeforeDue;  // frames of 1/60 s after which the call has not run yet
};

TEST(DelayedCalls, FireAfterTheirDelayInGameTimeUnderTheTimeScale) {
  // 0.5 s at scale 1 is 30 frames; 0.2 s at scale 0.4 is 30 frames of 1/60 s too.
  const ScaleCase cases[] = {{1.0, 0.5, 29}, {0.4, 0.2, 29}, {0.4, 0.5, 74}, {1.0, 0.0, 0}};
  for (const auto& c : cases) {
    engine::Engine e;
    Probe& p = e.createObject("p")->add<Probe>("p", nullptr);
    e.time().scale = c.scale;
    p.invoke("ping", c.delay);
    frames(e, c.framesBeforeDue);
    EXPECT_EQ(p.hits, 0) << "scale " << c.scale << " delay " << c.delay;
    EXPECT_TRUE(p.isInvoking("ping"));
    frames(e, 1);
    EXPECT_EQ(p.hits, 1) << "scale " << c.scale << " delay " << c.delay;
    EXPECT_FALSE(p.isInvoking("ping"));
    frames(e, 100);
    EXPECT_EQ(p.hits, 1);  // once
  }
}

TEST(DelayedCalls, StandStillWhileTheTimeScaleIsZero) {
  engine::Engine e;
  Probe& p = e.createObject("p")->add<Probe>("p", nullptr);
  p.invoke("ping", 0.5);
  // Uses up half of the 0.5 s. The 600 frames at scale 0 add nothing, so 15 more are needed
  // afterwards: 14 without a hit, then the one that runs it.
  frames(e, 15);
  e.time().scale = 0;
  frames(e, 600);
  EXPECT_EQ(p.hits, 0);
  EXPECT_DOUBLE_EQ(e.time().delta, 0.0);
  e.time().scale = 1;
  frames(e, 14);
  EXPECT_EQ(p.hits, 0);
  frames(e, 1);
  EXPECT_EQ(p.hits, 1);
}

TEST(DelayedCalls, CancelByNameStopsEveryPendingCallOfThatNameOnThatComponentOnly) {
  engine::Engine e;
  Probe& a = e.createObject("a")->add<Probe>("a", nullptr);
  Probe& b = e.createObject("b")->add<Probe>("b", nullptr);
  a.invoke("ping", 0.1);
  a.invoke("ping", 0.2);
  // Two single calls and a repeating one share the name, and one cancel has to remove all three.
  a.invokeRepeating("ping", 0.3, 0.1);
  a.invoke("boom", 0.1);
  b.invoke("ping", 0.1);
  a.cancelInvoke("ping");
  EXPECT_FALSE(a.isInvoking("ping"));
  EXPECT_TRUE(a.isInvoking("boom"));
  EXPECT_TRUE(b.isInvoking("ping"));
  frames(e, 60);
  // The probe's target is empty, so boom faults after raising hits. The count stays at 1, and the
  // fault does not keep b's ping from running.
  EXPECT_EQ(a.hits, 1);  // boom's first step
  EXPECT_EQ(b.hits, 1);
  a.cancelInvoke("nothing pending");  // harmless
}

TEST(DelayedCalls, RepeatedCallsCarryTheOvershootForward) {
  engine::Engine e;
  Probe& p = e.createObject("p")->add<Probe>("p", nullptr);
  p.invokeRepeating("ping", 0.25, 0.25);
  // Frames of 0.1 s: due at 0.25, 0.5, 0.75, 1.0 -> runs at 0.3, 0.5, 0.8, 1.0. Restarting the
  // interval from the late run would give only 0.3, 0.6, 0.9.
  for (int i = 0; i < 10; ++i) e.frame(0.1);
  EXPECT_EQ(p.hits, 4);
  // A repeating call stays pending between its runs; the next would be due at 1.25 s.
  EXPECT_TRUE(p.isInvoking("ping"));
  p.cancelInvoke("ping");
  for (int i = 0; i < 10; ++i) e.frame(0.1);
  EXPECT_EQ(p.hits, 4);
}

TEST(DelayedCalls, ACallFromUpdateRunsThisFrameOneFromADueCallWaitsForTheNext) {
  engine::Engine e;
  Probe& p = e.createObject("p")->add<Probe>("p", nullptr, false);
  p.onUpdateDo = [](Probe& self) {
    self.invoke("ping", 0);
    self.onUpdateDo = nullptr;
  };
  frames(e, 1);
  EXPECT_EQ(p.hits, 1);  // timers run after update in the same frame

  // again adds a hit of its own and then asks for a ping. If that ping ran in the same pass, the
  // count would be 3 already, and a call that keeps rescheduling itself with no delay could hold
  // up the frame forever.
  p.invoke("again", 0);
  frames(e, 1);
  EXPECT_EQ(p.hits, 2);  // "again" ran; the ping it scheduled waits
  EXPECT_TRUE(p.isInvoking("ping"));
  frames(e, 1);
  EXPECT_EQ(p.hits, 3);
}

TEST(DelayedCalls, DieWithTheirComponentAndNameUnknownOperationsAsFaults) {
  engine::Engine e;
  engine::ObjectRef o = e.createObject("p");
  Probe& p = o->add<Probe>("p", nullptr);
  p.invoke("ping", 0.5);
  p.invokeRepeating("ping", 0.1, 0.1);
  e.destroy(o);
  frames(e, 60);
  EXPECT_EQ(e.pendingInvokes(), 0u);
  // Calls that die with their component are dropped silently, without a fault in the log.
  EXPECT_TRUE(e.app().log.lines().empty());

  Probe& q = e.createObject("q")->add<Probe>("q", nullptr);
  // A wrong name does not throw at the caller; it ends up in the log with the class and the
  // operation asked for.
  q.invoke("subStart", 0);
  frames(e, 1);
  EXPECT_TRUE(e.app().log.contains("fault: Probe.subStart: no operation named 'subStart'"));
}

TEST(DelayedCalls, RunInDueOrderThroughCancelsAndReusedSlots) {
  Journal j;
  engine::Engine e;
  // All probes share one journal, so the order between components shows; passing false keeps the
  // per-frame notes out of it.
  auto probe = [&](const char* name) -> Probe& { return e.createObject(name)->add<Probe>(name, &j, false); };
  Probe& a = probe("a");
  Probe& b = probe("b");
  Probe& c = probe("c");
  Probe& d = probe("d");
  Probe& r = probe("r");
  Probe& f = probe("f");
  // All fall due in one long frame, which runs them in the order they fall due.
  a.invoke("ping", 0.3);
  b.invoke("ping", 0.1);
  c.invoke("ping", 0.2);
  d.invoke("ping", 0.1);  // same time as b, asked later: runs after it
  c.cancelInvoke("ping");
  c.invoke("ping", 0.15);  // takes the cancelled call's place
  r.invokeRepeating("ping", 0.25, 1.0);
  // Calls made and cancelled by the thousand leave nothing behind to run.
  for (int i = 0; i < 1000; ++i) {
    // These would fall due between 0.05 and 0.15 s, so any that outlived its cancel would show up
    // as an extra f:ping in the long frame.
    f.invoke("ping", 0.05 + i * 1e-4);
    f.cancelInvoke("ping");
  }
  f.invoke("ping", 0.45);
  // One call each for a, b, c, d, r and f; cancelled ones are not counted.
  EXPECT_EQ(e.pendingInvokes(), 6u);
  // At 1/60 s this frame ends before the earliest call at 0.1 s, so only lifecycle notes are
  // written and then cleared.
  frames(e, 1);  // starts them
  j.clear();
  // Brings game time to about 0.517 s, past f's 0.45 but short of r's second run at 1.25.
  e.frame(0.5);
  EXPECT_EQ(j, (Journal{"b:ping", "d:ping", "c:ping", "r:ping", "a:ping", "f:ping"}));
  EXPECT_EQ(e.pendingInvokes(), 1u);  // the repeating one
  EXPECT_TRUE(r.isInvoking("ping"));
  EXPECT_FALSE(f.isInvoking("ping"));
  // One more second reaches about 1.517 s, so r runs once more and its third run, at 2.25, is
  // still ahead.
  frames(e, 60);
  EXPECT_EQ(r.hits, 2);
  EXPECT_EQ(f.hits, 1);
}

// ---- Routines ----

engine::Routine steps(Journal* j) {
  // Written before the first co_await, so it appears as soon as the routine is started, with no
  // frame needed.
  j->push_back("first");
  co_await engine::waitSeconds(0.5);
  j->push_back("after 0.5 s");
  co_await engine::nextFrame();
  j->push_back("next frame");
  co_await engine::endOfFrame();
  j->push_back("end of frame");
}

engine::Routine forever(Journal* j) {
  // Has no end of its own, so it stops only when the engine drops it.
  for (;;) {
    co_await engine::waitSeconds(0.1);
    j->push_back("tick");
  }
}

engine::Routine failing(Journal* j, engine::ObjectRef missing) {
  j->push_back("before");
  // Puts the fault into a later frame, where the engine resumes the routine, rather than inside
  // startRoutine.
  co_await engine::nextFrame();
  missing->setActive(false);
  j->push_back("never");
}

TEST(Routines, RunTheirFirstStepInsideStartThenWaitSecondsFramesAndTheEndOfTheFrame) {
  Journal j;
  engine::Engine e;
  Probe& p = e.createObject("p")->add<Probe>("p", nullptr);
  // Keeps two step names as markers. A marker follows the work of its step, so each routine line
  // stands before the marker of the step that ran it.
  e.onStep = [&](const std::string& s) {
    if (s == "timers and routines" || s == "end of frame") j.push_back("[" + s + "]");
  };
  p.startRoutine("steps", steps(&j));
  EXPECT_EQ(j, Journal{"first"});
  EXPECT_EQ(e.runningRoutines(), 1u);

  frames(e, 29);
  EXPECT_EQ(std::count(j.begin(), j.end(), "after 0.5 s"), 0);
  j.clear();
  frames(e, 1);
  EXPECT_EQ(j, (Journal{"after 0.5 s", "[timers and routines]", "[end of frame]"}));
  j.clear();
  frames(e, 1);
  // Two waits end in one frame: nextFrame resumes in the timers step, and endOfFrame then resumes
  // at the end of that same frame.
  EXPECT_EQ(j, (Journal{"next frame", "[timers and routines]", "end of frame", "[end of frame]"}));
  EXPECT_EQ(e.runningRoutines(), 0u);
}

TEST(Routines, WaitsStandStillAtTimeScaleZeroAndStretchUnderSlowTime) {
  Journal j;
  engine::Engine e;
  Probe& p = e.createObject("p")->add<Probe>("p", nullptr);
  // Set before the start: the first step still runs at once, while the wait gets no game time from
  // the 300 frames.
  e.time().scale = 0;
  p.startRoutine("steps", steps(&j));
  frames(e, 300);
  EXPECT_EQ(j, Journal{"first"});
  e.time().scale = 0.4;  // 0.5 s of game time = 75 frames
  frames(e, 74);
  EXPECT_EQ(j, Journal{"first"});
  frames(e, 1);
  EXPECT_EQ(j, (Journal{"first", "after 0.5 s"}));
}

TEST(Routines, DieWithTheirOwnerAndWhenItsObjectIsDeactivated) {
  Journal dies, sleeps;
  engine::Engine e;
  engine::ObjectRef a = e.createObject("a"), b = e.createObject("b");
  a->add<Probe>("a", nullptr).startRoutine("forever", forever(&dies));
  b->add<Probe>("b", nullptr).startRoutine("forever", forever(&sleeps));
  // Six frames make 0.1 s, one tick each. Asserting it proves both routines were running, so the
  // unchanged counts below mean they stopped.
  frames(e, 6);
  ASSERT_EQ(dies.size(), 1u);
  ASSERT_EQ(sleeps.size(), 1u);

  e.destroy(a);
  b->setActive(false);
  frames(e, 60);
  b->setActive(true);  // reactivation does not bring a stopped routine back
  frames(e, 60);
  EXPECT_EQ(dies.size(), 1u);
  EXPECT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(e.runningRoutines(), 0u);
}

TEST(Routines, AFaultingStepEndsTheRoutineAndIsLoggedWithItsName) {
  Journal j;
  engine::Engine e;
  Probe& p = e.createObject("p")->add<Probe>("p", nullptr);
  p.startRoutine("late_time", failing(&j, {}));
  frames(e, 3);
  EXPECT_EQ(j, Journal{"before"});
  EXPECT_EQ(e.runningRoutines(), 0u);
  // Must hold before the first line is read below, since an empty log has no element 0.
  ASSERT_EQ(e.app().log.lines().size(), 1u);
  // rfind from position 0 gives 0 only if the line begins with this text; the rest of the message
  // is left open.
  EXPECT_EQ(e.app().log.lines()[0].rfind("fault: Probe.late_time: ", 0), 0u) << e.app().log.lines()[0];
}

engine::Routine deactivatesItself(Journal* j, engine::ObjectRef self) {
  j->push_back("start");
  co_await engine::nextFrame();
  // A coroutine can be destroyed only while suspended, so the code up to the next co_await still
  // runs and writes its note.
  self->setActive(false);  // stops this very routine: it must not run on
  j->push_back("after deactivating");
  // The routine ends at this wait, as it is not resumed again.
  co_await engine::nextFrame();
  j->push_back("never");
}

TEST(Routines, ARoutineThatDeactivatesItsOwnObjectFinishesItsStepAndStops) {
  Journal j;
  engine::Engine e;
  engine::ObjectRef o = e.createObject("o");
  o->add<Probe>("p", nullptr).startRoutine("self", deactivatesItself(&j, o));
  // Enough frames for a second resume, had the routine survived, to write "never".
  frames(e, 5);
  EXPECT_EQ(j, (Journal{"start", "after deactivating"}));
  EXPECT_EQ(e.runningRoutines(), 0u);
}

}  // namespace
