// Controls as a player's press reaches them, and trigger contacts between bodies and zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui.h"
#include "probe.h"

namespace {

using enginetest::frames;
using enginetest::Journal;
using enginetest::Probe;

// Fixture that presses one button and one slider and reads the outcome from a single counter, the
// target probe's hits. The tests come in two ways: direct calls on the Ui, which act at once and
// return whether the control took them, and pointer events on the input, which take effect when
// the next frame runs. Either way the control runs its bindings, and "ping" or "add" changes the
// counter. The triggers further down work alike, with a journal of enter and exit lines in place
// of the counter.
class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    target = &e.createObject("target")->add<Probe>("target", nullptr, false);
    button = e.createObject("button");
    auto& r = button->add<engine::UiRect>();
    r.anchor = {0.5f, 0.5f};
    r.size = {200, 100};
    button->add<engine::UiImage>();
    // The binding names its target by id, not by pointer, so a click after the target is destroyed
    // finds nothing to call instead of reaching freed memory.
    button->add<engine::UiButton>().onClick.push_back({target->id(), "ping", {}});

    slider = e.createObject("slider");
    auto& sr = slider->add<engine::UiRect>();
    // The anchors differ by 0.3 of the height, 216 units on a 720 high screen, which keeps the two
    // controls apart: a press meant for one cannot land on the other.
    sr.anchor = {0.5f, 0.2f};
    sr.size = {400, 40};
    slider->add<engine::UiImage>();
    auto& s = slider->add<engine::UiSlider>();
    // With a range of -1 to 1, a press at fraction f along the slider gives -1 + 2f: 0.75 of the
    // way gives 0.5, and the middle gives 0, the starting value.
    s.minValue = -1;
    s.maxValue = 1;
    s.onChanged.push_back({target->id(), "ping", {}});
    // A release adds 10 where a change adds 1, so one number tells both apart: 13 hits are three
    // changes and one release.
    s.onRelease.push_back({target->id(), "add", {int64_t{10}}});
  }
  engine::Engine e;
  Probe* target = nullptr;
  engine::ObjectRef button, slider;
};

// Each condition is put back before the next is broken, so every refusal has a single cause. The
// final count of 1 shows that the refused clicks ran no binding either.
TEST_F(Controls, ClickRunsTheButtonsBindingsOnlyWhenActiveAndTouchable) {
  EXPECT_TRUE(e.ui().click(button));
  EXPECT_EQ(target->hits, 1);

  button->get<engine::UiImage>().touchTarget = false;
  EXPECT_FALSE(e.ui().click(button));
  button->get<engine::UiImage>().touchTarget = true;

  button->setActive(false);
  EXPECT_FALSE(e.ui().click(button));
  button->setActive(true);

  button->get<engine::UiButton>().interactable = false;
  EXPECT_FALSE(e.ui().click(button));
  EXPECT_EQ(target->hits, 1);
}

TEST_F(Controls, APressOnAChildsTouchTargetClicksItsButton) {
  engine::ObjectRef plain = e.createObject("plain");
  plain->add<engine::UiRect>();
  plain->add<engine::UiButton>().onClick.push_back({target->id(), "ping", {}});
  EXPECT_FALSE(e.ui().click(plain));  // nothing to touch
  engine::ObjectRef face = e.createObject("face", plain);
  face->add<engine::UiRect>();
  face->add<engine::UiImage>();
  EXPECT_TRUE(e.ui().click(plain));
  EXPECT_EQ(target->hits, 1);
}

// Down and up both arrive before a frame has run, and the pair must still count as a whole click
// rather than cancel out.
TEST_F(Controls, PointerDownAndUpOnTheButtonClickItNextFrame) {
  const engine::Vec2 at = e.ui().rectOf(*button).center();
  e.input().pointerDown(at);
  e.input().pointerUp(at);
  EXPECT_EQ(target->hits, 0);
  frames(e, 1);
  EXPECT_EQ(target->hits, 1);

  // Pressed on the button, let go elsewhere: no click.
  e.input().pointerDown(at);
  e.input().pointerUp({5, 5});
  frames(e, 1);
  EXPECT_EQ(target->hits, 1);
}

// The result says whether the slider took the drag, not whether the value moved. The values go 0,
// 0.5, 0.5, 1 (clamped from 7), -1 (clamped from -7), which makes three reports in four drags.
TEST_F(Controls, SliderDragsWithinItsRangeAndReleaseRunsItsReleaseBinding) {
  auto& s = slider->get<engine::UiSlider>();
  EXPECT_TRUE(e.ui().dragSlider(slider, 0.5f));
  EXPECT_FLOAT_EQ(s.value, 0.5f);
  EXPECT_EQ(target->hits, 1);
  EXPECT_TRUE(e.ui().dragSlider(slider, 0.5f));
  EXPECT_EQ(target->hits, 1);  // no change, no report
  EXPECT_TRUE(e.ui().dragSlider(slider, 7.0f));
  EXPECT_FLOAT_EQ(s.value, 1.0f);
  EXPECT_TRUE(e.ui().dragSlider(slider, -7.0f));
  EXPECT_FLOAT_EQ(s.value, -1.0f);
  EXPECT_EQ(target->hits, 3);

  EXPECT_TRUE(e.ui().releaseSlider(slider));
  EXPECT_EQ(target->hits, 13);

  // From -1, a drag to 0.6 is rounded to the nearest whole number, 1.
  s.wholeNumbers = true;
  e.ui().dragSlider(slider, 0.6f);
  EXPECT_FLOAT_EQ(s.value, 1.0f);

  s.interactable = false;
  EXPECT_FALSE(e.ui().dragSlider(slider, 0.0f));
  slider->setActive(false);
  EXPECT_FALSE(e.ui().releaseSlider(slider));
}

TEST_F(Controls, PointerDragMovesTheSliderAndLettingGoReleasesIt) {
  const engine::Rect r = e.ui().rectOf(*slider);
  const float y = r.center().y;
  e.input().pointerDown({r.min.x + r.size().x * 0.75f, y});
  frames(e, 1);
  EXPECT_NEAR(slider->get<engine::UiSlider>().value, 0.5f, 1e-3);
  e.input().pointerMove({r.min.x, y});
  // The move and the release fall in the same frame, so the move has to be applied before the
  // release ends the drag; otherwise the value would stay at 0.5.
  e.input().pointerUp({r.min.x, y});
  frames(e, 1);
  EXPECT_NEAR(slider->get<engine::UiSlider>().value, -1.0f, 1e-3);
  EXPECT_EQ(target->hits, 2 + 10);
}

TEST_F(Controls, ALockedGroupTakesNoPressesOrDragsAndFadesItsBranch) {
  engine::ObjectRef panel = e.createObject("panel");
  button->setParent(panel);
  slider->setParent(panel);
  auto& g = panel->add<engine::UiGroup>();
  g.alpha = 0.5f;
  g.interactable = false;
  // Read after the slider has moved under the panel, so the point is where the slider lies now.
  const engine::Vec2 at = e.ui().rectOf(*slider).center();
  e.input().pointerDown(at);
  frames(e, 1);
  EXPECT_FALSE(e.ui().click(button));
  EXPECT_FALSE(e.ui().dragSlider(slider, 0.5f));
  EXPECT_FLOAT_EQ(slider->get<engine::UiSlider>().value, 0.0f);
  EXPECT_EQ(target->hits, 0);
  EXPECT_FLOAT_EQ(e.ui().groupAlpha(*button), 0.5f);

  // Unlocked mid-press: the press that began under the lock still owns nothing.
  g.interactable = true;
  // The press at the middle maps to 0, which the slider already holds, so it alone proves little.
  // The move of 100 units along a 400 wide slider would give 0.5 if the press owned it; staying at
  // 0 shows that ownership is settled when the press begins.
  e.input().pointerMove({at.x + 100, at.y});
  frames(e, 1);
  EXPECT_FLOAT_EQ(slider->get<engine::UiSlider>().value, 0.0f);
  EXPECT_TRUE(e.ui().click(button));
  EXPECT_EQ(target->hits, 1);
}

TEST_F(Controls, EachFingerDrivesItsOwnControl) {
  auto& s = slider->get<engine::UiSlider>();
  const engine::Rect sr = e.ui().rectOf(*slider);
  const float y = sr.center().y;
  const engine::Vec2 onButton = e.ui().rectOf(*button).center();

  // One thumb holds the slider; the other taps the button meanwhile.
  e.input().pointerDown({sr.min.x + sr.size().x * 0.75f, y}, 0);
  // The frame lets finger 0 take hold of the slider before finger 1 comes down.
  frames(e, 1);
  EXPECT_NEAR(s.value, 0.5f, 1e-3);
  e.input().pointerDown(onButton, 1);
  e.input().pointerUp(onButton, 1);
  frames(e, 1);
  EXPECT_EQ(target->hits, 1 + 1);  // the slider's change and the click
  EXPECT_TRUE(e.ui().pressed(*slider));
  EXPECT_FALSE(e.ui().pressed(*button));
  // The second finger never moves the mouse position other code reads.
  EXPECT_NEAR(e.input().mousePosition().y, y, 1e-3);

  // The held thumb still drags, and its release over the button releases the slider, not a click.
  e.input().pointerMove({sr.min.x, y}, 0);
  frames(e, 1);
  EXPECT_NEAR(s.value, -1.0f, 1e-3);
  // The button's height is off the slider, yet the held slider goes on following x: the button's
  // middle is the slider's middle, so the value goes from -1 to 0 before the release.
  e.input().pointerMove(onButton, 0);
  e.input().pointerUp(onButton, 0);
  frames(e, 1);
  EXPECT_EQ(target->hits, 2 + 2 + 10);  // two more changes (to the start, to the middle under the button), the release
  EXPECT_FALSE(e.ui().pressed(*slider));
}

TEST_F(Controls, AFingerRestingOffTheControlsDoesNotStopADrag) {
  auto& s = slider->get<engine::UiSlider>();
  const engine::Rect sr = e.ui().rectOf(*slider);
  e.input().pointerDown({2, 2}, 0);  // resting on the 3D view
  // Both events are played in order within one frame: the press at the left end sets -1, then the
  // move to the right end sets 1. That is two of the three changes counted at the end.
  e.input().pointerDown({sr.min.x, sr.center().y}, 1);
  e.input().pointerMove({sr.max.x, sr.center().y}, 1);
  frames(e, 1);
  EXPECT_NEAR(s.value, 1.0f, 1e-3);
  // The resting finger lifts first; the dragging one is still on the slider.
  e.input().pointerUp({2, 2}, 0);
  e.input().pointerMove({sr.center().x, sr.center().y}, 1);
  frames(e, 1);
  EXPECT_NEAR(s.value, 0.0f, 1e-3);
  EXPECT_TRUE(e.ui().pressed(*slider));
  e.input().pointerUp({sr.center().x, sr.center().y}, 1);
  frames(e, 1);
  EXPECT_FALSE(e.ui().pressed(*slider));
  EXPECT_EQ(target->hits, 3 + 10);  // three changes, one release
}

TEST_F(Controls, ToggleFlipsAndABindingToAGoneTargetIsLogged) {
  engine::ObjectRef t = e.createObject("toggle");
  t->add<engine::UiRect>();
  t->add<engine::UiImage>();
  auto& tog = t->add<engine::UiToggle>();
  tog.onChanged.push_back({target->id(), "ping", {}});
  EXPECT_TRUE(e.ui().click(t));
  EXPECT_TRUE(tog.isOn);
  EXPECT_TRUE(e.ui().click(t));
  EXPECT_FALSE(tog.isOn);
  EXPECT_EQ(target->hits, 2);

  // Destruction waits for the end of a frame, so one must run before the click. From then on the
  // raw target pointer dangles and must not be read, which is why the log is checked instead of
  // the hits.
  e.destroy(target->objectRef());
  frames(e, 1);
  // The click still returns true: the press reached the button, and only its binding had nothing
  // to call.
  EXPECT_TRUE(e.ui().click(button));
  EXPECT_TRUE(e.app().log.contains("the control's target is gone"));
}

// Fixture with a moving body and a still zone, both writing to one journal. The train's collider
// covers z -2 to 2 and the zone's 48 to 52, so they start well apart and a test has to bring them
// together.
class Triggers : public ::testing::Test {
 protected:
  void SetUp() override {
    train = e.createObject("train");
    train->add<engine::RigidBody>();
    // The train's collider sits on a child: the body's object hears the contact too.
    engine::ObjectRef hull = e.createObject("hull", train);
    hull->add<engine::Collider>().size = {2, 2, 4};
    train->add<Probe>("train", &j, false);
    zone = e.createObject("zone");
    // An entry shows the tag of the other party, so the train's lines carry this text exactly as
    // spelled here, while the zone's lines say "Untagged" because the train has no tag.
    zone->setTag("Finsish");
    zone->setPosition({0, 0, 50});
    zone->add<engine::Collider>().size = {4, 4, 4};
    zone->add<Probe>("zone", &j, false);
    // The first frame brings the start calls; clearing afterwards leaves only what the test itself
    // causes.
    frames(e, 1);
    j.clear();
  }
  // Declared before the engine so that it is destroyed after it: the probes hold a pointer to this
  // journal for as long as they live.
  Journal j;
  engine::Engine e;
  engine::ObjectRef train, zone;
};

TEST_F(Triggers, ContactsBeginOnceWhileOverlappingAndEndWhenApart) {
  frames(e, 3);
  EXPECT_TRUE(j.empty());
  // At z 49 the train covers 47 to 51 and overlaps the zone's 48 to 52. Three frames of overlap
  // must still give one enter for each side.
  train->setPosition({0, 0, 49});
  frames(e, 3);
  EXPECT_EQ(j, (Journal{"train:enter Finsish", "zone:enter Untagged"}));
  EXPECT_EQ(e.physics().contactCount(), 1u);
  j.clear();
  train->setPosition({0, 0, 0});
  frames(e, 1);
  EXPECT_EQ(j, (Journal{"train:exit Finsish", "zone:exit Untagged"}));
  EXPECT_EQ(e.physics().contactCount(), 0u);
}

TEST_F(Triggers, ZonesWithoutBodiesNeverMeetAndUnsimulatedZonesOnlyHearRaisedContacts) {
  for (const char* name : {"static a", "static b"}) {
    engine::ObjectRef s = e.createObject(name);
    s->setPosition({100, 0, 0});
    s->add<engine::Collider>();
    s->add<Probe>(name, &j, false);
  }
  frames(e, 2);
  // Create and enable are written as each probe is added, but start waits for the first frame, so
  // both starts come last.
  EXPECT_EQ(j, (Journal{"static a:create", "static a:enable", "static b:create", "static b:enable", "static a:start",
                        "static b:start"}));  // two zones overlapping: nobody moves, no contact
  j.clear();

  zone->get<engine::Collider>().simulated = false;
  train->setPosition({0, 0, 50});
  frames(e, 2);
  EXPECT_TRUE(j.empty());
  // Raising a contact by hand reaches both sides at once, with no frame in between. The hull's
  // collider is passed, yet the train's probe hears it, as the body sits on the parent.
  e.physics().raise(*train->findDescendant("hull")->find<engine::Collider>(), zone->get<engine::Collider>(), true);
  EXPECT_EQ(j, (Journal{"train:enter Finsish", "zone:enter Untagged"}));
}

TEST_F(Triggers, AContactWithADestroyedZoneIsDroppedWithoutAnExit) {
  train->setPosition({0, 0, 50});
  e.destroy(zone);  // at the end of the frame whose fixed step begins the contact
  frames(e, 1);
  EXPECT_EQ(j, (Journal{"train:enter Finsish", "zone:enter Untagged", "zone:disable", "zone:destroy"}));
  frames(e, 1);
  EXPECT_EQ(j.size(), 4u);  // nothing is dispatched to or about the dead zone
  EXPECT_EQ(e.physics().contactCount(), 0u);
}

TEST_F(Triggers, AZoneMovedAnyWayIsMetWhereItNowIs) {
  // The train stands still at the start; each change brings the zone (50 m off) over it.
  struct Case {
    const char* what;
    std::function<void(engine::Object& zone, engine::Collider& c)> bring;
  };
  const Case cases[] = {
      {"its own place",
       [](engine::Object& z, engine::Collider&) {
         z.setLocalPosition({0, 0, 1});
       }},
      {"its parent's place",
       [](engine::Object& z, engine::Collider&) {
         z.parent()->setLocalPosition({0, 0, -49});
       }},
      {"its collider's centre",
       [](engine::Object&, engine::Collider& c) {
         // The centre and size are plain fields with no setter to announce a change, so the next
         // step has to notice the new values by itself. Here 50 - 50 puts the zone at 0.
         c.center = {0, 0, -50};
       }},
      {"its collider's size",
       [](engine::Object&, engine::Collider& c) {
         // Half of 100 reaches back from 50 to 0, inside the train's -2 to 2.
         c.size = {4, 4, 100};
       }},
      {"its parent's turn",
       [](engine::Object& z, engine::Collider&) {
         // Half a turn about y carries the local z of 50 to -50, and the parent's own 50 brings it
         // to 0. If the turn were ignored the zone would sit at 100, with no contact.
         z.parent()->setLocalRotation(engine::fromEuler({0, 180, 0}));
         z.parent()->setLocalPosition({0, 0, 50});
       }},
  };
  for (const Case& c : cases) {
    engine::ObjectRef holder = e.createObject("holder");
    zone->setParent(holder, false);
    zone->setLocalPosition({0, 0, 50});
    zone->setLocalRotation({1, 0, 0, 0});
    auto& col = zone->get<engine::Collider>();
    col.center = {0, 0, 0};
    col.size = {4, 4, 4};
    // Settles the fresh set-up while the zone is 50 away, so the entries after the clear come from
    // the change alone.
    frames(e, 2);
    j.clear();
    c.bring(*zone, col);
    frames(e, 1);
    EXPECT_EQ(e.physics().contactCount(), 1u) << c.what;
    EXPECT_EQ(j, (Journal{"train:enter Finsish", "zone:enter Untagged"})) << c.what;
    // The zone leaves the holder first, so that destroying the holder does not take the zone
    // along. The frame below then ends the contact, and its exit lines are cleared before the next
    // case.
    zone->setParent({}, false);
    e.destroy(holder);
    zone->setLocalPosition({0, 0, 50});
    col.center = {0, 0, 0};
    col.size = {4, 4, 4};
    frames(e, 1);
    j.clear();
  }
}

}  // namespace
