// Input as game code polls it during a frame, the animation player, and sound objects.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/animator.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "probe.h"

namespace {

using enginetest::frames;

// Records the GUI events it is handed in the draw step.
class GuiEar : public engine::Behaviour<GuiEar> {
 public:
  static void describe(engine::ClassBuilder<GuiEar>& c) { c.name("GuiEar"); }
  void onGui(const engine::GuiEvent& ev) override { seen.push_back(ev.type); }
  std::vector<engine::GuiEvent::Type> seen;
};

// Samples the input during its update, as game code does.
class Poller : public engine::Behaviour<Poller> {
 public:
  static void describe(engine::ClassBuilder<Poller>& c) { c.name("Poller"); }
  // Copies the input into fields because edges and movement last for one frame. The tests look at
  // them after the frame has returned, when the input itself has moved on.
  void onUpdate() override {
    const auto& in = engine().input();
    held = in.key("E");
    down = in.keyDown("E");
    up = in.keyUp("E");
    mouseX = in.axis("Mouse X");
    mouseY = in.axis("Mouse Y");
  }
  bool held = false, down = false, up = false;
  float mouseX = 0, mouseY = 0;
};

TEST(Input, KeyEdgesLastOneFrameAndTheHeldStateLastsUntilRelease) {
  engine::Engine e;
  Poller& p = e.createObject("poller")->add<Poller>();
  struct Expect {
    bool held, down, up;
  };
  // Compares what the poller saw in the last frame that ran, so each call must follow a frame.
  auto check = [&](Expect x, const char* when) {
    EXPECT_EQ(p.held, x.held) << when;
    EXPECT_EQ(p.down, x.down) << when;
    EXPECT_EQ(p.up, x.up) << when;
  };
  e.input().pressKey("E");
  frames(e, 1);
  check({true, true, false}, "frame of the press");
  e.input().pressKey("E");  // a repeat while held is no new press
  frames(e, 1);
  check({true, false, false}, "held");
  e.input().releaseKey("E");
  frames(e, 1);
  check({false, false, true}, "frame of the release");
  frames(e, 1);
  check({false, false, false}, "after");
  e.input().releaseKey("E");  // releasing a key that is up changes nothing
  frames(e, 1);
  check({false, false, false}, "second release");
}

TEST(Input, MouseAxesAreThisFramesMovementTimesATenth) {
  engine::Engine e;
  Poller& p = e.createObject("poller")->add<Poller>();
  // Gives the pointer a starting place and spends that movement in a frame of its own, so the next
  // frame measures from (100, 100).
  e.input().pointerMove({100, 100});
  frames(e, 1);
  e.input().pointerMove({130, 80});
  // Moves within one frame add up: x goes from 100 to 140, giving 4.0, and y from 100 to 80,
  // giving -2.0.
  e.input().pointerMove({140, 80});
  frames(e, 1);
  EXPECT_FLOAT_EQ(p.mouseX, 4.0f);
  EXPECT_FLOAT_EQ(p.mouseY, -2.0f);
  frames(e, 1);
  EXPECT_FLOAT_EQ(p.mouseX, 0.0f);
  EXPECT_FLOAT_EQ(e.input().axis("Horizontal"), 0.0f);
  // The position stays when the pointer rests; the axes fall back to zero.
  EXPECT_EQ(e.input().mousePosition(), engine::Vec2(140, 80));
}

TEST(Input, GuiEventsArePressDragAndReleaseHandedToStartedComponentsInTheDrawStep) {
  engine::Engine e;
  GuiEar& ear = e.createObject("ear")->add<GuiEar>();
  e.input().pointerDown({10, 10});
  e.input().pointerMove({20, 10});
  e.input().pointerUp({20, 10});
  std::vector<engine::GuiEvent::Type> atDraw;
  // The hook runs after each step, so the ear must still be empty once late update is done and
  // full once draw is done. The copy pins down when the events arrived, which a look after the
  // frame could not.
  e.onStep = [&](const std::string& s) {
    if (s == "late update") {
      EXPECT_TRUE(ear.seen.empty());
    }
    if (s == "draw") atDraw = ear.seen;
  };
  frames(e, 1);
  using T = engine::GuiEvent::Type;
  EXPECT_EQ(atDraw, (std::vector<T>{T::Press, T::Drag, T::Release}));
  EXPECT_TRUE(e.input().guiEvents().empty());  // the stream is per frame
  // Must be cleared before the next frame: the ear keeps its three events, so the emptiness check
  // at late update would fail.
  e.onStep = nullptr;
  frames(e, 1);
  EXPECT_EQ(ear.seen.size(), 3u);
}

TEST(Input, TouchesCarryPositionAndMovementAndAMissingOneFaults) {
  engine::Engine e;
  EXPECT_EQ(e.input().touchCount(), 0u);
  // Asking for a touch beyond the count throws; it does not return an empty touch.
  EXPECT_THROW(e.input().touch(0), engine::EngineFault);
  // The touch has id 7 but is read as touch(0): the argument is a place in the list, not the id.
  e.input().setTouches({{7, {50, 60}, {5, -3}, engine::Touch::Phase::Moved}});
  EXPECT_EQ(e.input().touch(0).id, 7);
  EXPECT_EQ(e.input().touch(0).delta, engine::Vec2(5, -3));
  frames(e, 1);
  EXPECT_EQ(e.input().touch(0).position, engine::Vec2(50, 60));
  EXPECT_EQ(e.input().touch(0).delta, engine::Vec2(0, 0));  // movement is per frame
}

// Gives each test a camera with two animation states. A key holds a time in seconds, a position
// and Euler angles. The first state ends at x 10 and 90 degrees, where the second begins.
class Animation : public ::testing::Test {
 protected:
  void SetUp() override {
    cam = e.createObject("camera");
    anim = &cam->add<engine::Animator>();
    anim->states = {{"train0", {{0, {0, 0, 0}, {0, 0, 0}}, {1, {10, 0, 0}, {0, 90, 0}}}},
                    {"train2", {{0, {10, 0, 0}, {0, 90, 0}}, {0.5f, {20, 0, 0}, {0, 180, 0}}}}};
  }
  engine::Engine e;
  engine::ObjectRef cam;
  engine::Animator* anim = nullptr;
};

// While a run plays back the platform's input reaches the game not at all: a drag, a pinch and held keys
// move the watcher's camera instead, and the lock's end forgets them.
TEST(Input, LockedInputTurnsTheFreeCameraAndNeverReachesTheGame) {
  // Each row feeds a locked input and lists the camera movement expected from it: the summed drag,
  // the change in finger distance and the number of keys still held.
  const struct {
    const char* what;
    void (*feed)(engine::Input&);
    engine::Vec2 drag;
    float pinch;
    size_t keys;
  } cases[] = {
      {"a drag of the mouse",
       [](engine::Input& in) {
         // The drag sums each movement while pressed, the release point included: (30, -10) + (30,
         // 5) + (10, 0) = (70, -5).
         in.pointerDown({100, 100});
         in.pointerMove({130, 90});
         in.pointerMove({160, 95});
         in.pointerUp({170, 95});
       },
       {70, -5},
       0,
       0},
      {"two fingers spread apart",
       [](engine::Input& in) {
         // The gap between the fingers grows from 100 to 120 and then to 140, so the pinch is 40.
         // With two fingers down the movement counts as no drag.
         in.pointerDown({100, 100}, 0);
         in.pointerDown({200, 100}, 1);
         in.pointerMove({80, 100}, 0);
         in.pointerMove({220, 100}, 1);
       },
       {0, 0},
       40,
       0},
      {"a move with nothing held, and a release pressed before the lock",
       [](engine::Input& in) {
         // Neither event belongs to a press this input has seen, so neither may move the camera.
         in.pointerMove({300, 300});
         in.pointerUp({320, 300}, 2);
       },
       {0, 0},
       0,
       0},
      {"keys held",
       [](engine::Input& in) { in.pressKey("Left"), in.pressKey("W"), in.releaseKey("W"), in.pressKey("Up"); },
       {0, 0},
       0,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Input in;
    in.setLocked(true);
    c.feed(in);
    EXPECT_TRUE(in.pointerEvents().empty());
    EXPECT_TRUE(in.guiEvents().empty());
    EXPECT_FALSE(in.anyKey());
    // Taking the look hands over the drag and pinch and resets them, while look() further down
    // only reads. Held keys survive the taking; in the last row W was released, leaving Left and
    // Up.
    const engine::Input::Look look = in.takeLook();
    EXPECT_FLOAT_EQ(look.drag.x, c.drag.x);
    EXPECT_FLOAT_EQ(look.drag.y, c.drag.y);
    EXPECT_FLOAT_EQ(look.pinch, c.pinch);
    EXPECT_EQ(look.held.size(), c.keys);
    // Taken once: the next frame starts from no movement, with the keys still held.
    EXPECT_EQ(in.takeLook().drag, engine::Vec2(0, 0));
    EXPECT_EQ(in.look().held.size(), c.keys);
    in.setLocked(false);
    EXPECT_TRUE(in.look().held.empty());
    // Once unlocked, the same key goes to the game and no longer to the camera, so a press reaches
    // one side or the other.
    in.pressKey("Left");
    EXPECT_TRUE(in.key("Left"));
    EXPECT_TRUE(in.look().held.empty());
  }
}

TEST_F(Animation, PlaysANamedStateOverGameTimeAndHoldsItsLastKey) {
  anim->play("train0");
  EXPECT_EQ(anim->current(), "train0");
  EXPECT_FALSE(anim->finished());
  // 30 frames are half of the state's one second.
  frames(e, 30);
  EXPECT_NEAR(cam->localPosition().x, 5.0f, 1e-3);  // half way, eased
  // 70 frames in all run past the last key at 1 s, so the camera must rest on that key and not
  // overshoot.
  frames(e, 40);
  EXPECT_TRUE(anim->finished());
  EXPECT_NEAR(cam->localPosition().x, 10.0f, 1e-4);
  EXPECT_NEAR(cam->eulerAngles().y, 90.0f, 1e-2);

  // Through the published operation, as a button binding would.
  e.guard(anim, "Play", [&] { anim->call("Play", {std::string("train2")}); });
  // One second is more than the 0.5 s this state lasts, so the camera ends on its last key at x
  // 20.
  frames(e, 60);
  EXPECT_EQ(anim->current(), "train2");
  EXPECT_NEAR(cam->localPosition().x, 20.0f, 1e-4);
}

TEST_F(Animation, AnUnknownStateFaultsAndTheEntryStateReplaysOnEveryEnable) {
  // The guard catches the fault, returns false and logs it under the class name and the operation
  // name it was given, so the test goes on.
  EXPECT_FALSE(e.guard(anim, "Play", [&] { anim->call("Play", {std::string("train9")}); }));
  EXPECT_TRUE(e.app().log.contains("fault: Animator.Play: animation state 'train9' not found"));
  // Set after the animator was already enabled, so it takes effect at the next enable.
  anim->entryState = "train0";
  anim->play("train2");
  // Leaves the camera at x 20, so finding it at 0 later proves the entry state was applied.
  frames(e, 60);
  cam->setActive(false);
  // No frame runs between this and the checks: enabling starts the entry state and applies its
  // first key at once.
  cam->setActive(true);
  EXPECT_EQ(anim->current(), "train0");
  EXPECT_NEAR(cam->localPosition().x, 0.0f, 1e-4);
}

TEST(Sound, ASourcePlaysWhileItsObjectIsActiveAndLoopsOrEnds) {
  engine::Engine e;
  engine::ObjectRef station = e.createObject("StationSound");
  auto& s = station->add<engine::AudioSource>();
  s.length = 0.5;
  EXPECT_TRUE(s.isPlaying());  // plays as it is enabled
  // 40 frames are about 0.67 s, longer than the 0.5 s sound.
  frames(e, 40);
  EXPECT_FALSE(s.isPlaying());  // a single play ends
  s.play();
  EXPECT_TRUE(s.isPlaying());
  // The first play came from being enabled, the second from play().
  EXPECT_EQ(s.playCount(), 2u);

  engine::ObjectRef hum = e.createObject("hum");
  // Deactivated before the source is added, so it does not start until the loop flag is set.
  hum->setActive(false);
  auto& h = hum->add<engine::AudioSource>();
  h.loop = true;
  hum->setActive(true);
  EXPECT_TRUE(h.isPlaying());
  frames(e, 120);
  EXPECT_TRUE(h.isPlaying());
  hum->setActive(false);
  EXPECT_FALSE(h.isPlaying());
  // Looping around does not count as another play, and adding the source to an inactive object did
  // not count either.
  EXPECT_EQ(h.playCount(), 1u);
}

}  // namespace
